#pragma once

#include "CStiProperty.h"

class QPushButton;

// A String, Filename or Folder: a text field, with a "..." browse button
// for enabled file and folder names. The field stays editable in variance
// mode.
class CStiString : public CStiProperty
{
    Q_OBJECT
public:
    void Reset() override;

public slots:
    void TextChanged();
    void Browse();

protected:
    bool HasRowWidgets() const override { return true; }
    void CreateWidgets() override;
    void SetWidgetGeometry() override;
    void ShowValues() override;
    std::vector<QWidget*> GetRowWidgets() const override;

private:
    QPushButton* m_pwBrowse = nullptr;
};
