#pragma once

#include "CMessageBoxService.h"

class QUrl;

// The Compiler window's boxes and the pages it opens in the desktop's
// browser, in one replaceable object, so tests answer without either.
class CCompilerMessageService : public CMessageBoxService
{
public:
    virtual void OpenUrl(const QUrl& url);
    // The About box, modal.
    virtual void ShowAbout(QWidget* pParent);
};
