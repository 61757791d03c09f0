#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QWidget>

#include <string>
#include <vector>

// The texts of a shown widget tree that do not fit where they are drawn:
// labels and buttons narrower or lower than their text needs at their font,
// tab titles shorter than their text (the tab bar elides them) or past the
// end of a bar whose row does not fit (it scrolls), group box
// titles wider than the box, and text widgets that overlap a sibling text
// widget. Each entry names the widget and its text. Hidden widgets count
// for nothing.
inline std::vector<std::string> FindClippedTexts(QWidget* pRoot)
{
    std::vector<std::string> problems;
    auto name = [](const QWidget* pWidget, const QString& strText) {
        return (pWidget->metaObject()->className() + std::string(" '") + pWidget->objectName().toStdString() +
                "' \"" + strText.toStdString() + "\"");
    };
    auto shown = [pRoot](const QWidget* pWidget) { return pWidget->isVisibleTo(pRoot) && pWidget->isVisible(); };
    std::vector<QWidget*> texts;
    for (QLabel* pLabel : pRoot->findChildren<QLabel*>())
    {
        if (!shown(pLabel) || pLabel->text().isEmpty() || !pLabel->pixmap().isNull())
            continue;
        texts.push_back(pLabel);
        const QRect area = pLabel->contentsRect();
        if (pLabel->wordWrap())
        {
            if (pLabel->heightForWidth(pLabel->width()) > pLabel->height())
                problems.push_back(name(pLabel, pLabel->text()) + " wraps to more lines than its height holds");
        }
        else
        {
            const QSize need = pLabel->sizeHint();
            if (need.width() > pLabel->width() || QFontMetrics(pLabel->font()).height() > area.height())
                problems.push_back(name(pLabel, pLabel->text()) + " is cut: needs " + std::to_string(need.width()) +
                                   " pixels, has " + std::to_string(pLabel->width()));
        }
    }
    for (QAbstractButton* pButton : pRoot->findChildren<QAbstractButton*>())
    {
        if (!shown(pButton) || pButton->text().isEmpty())
            continue;
        texts.push_back(pButton);
        const QFontMetrics metrics(pButton->font());
        // Mnemonic ampersands take no room.
        QString strText = pButton->text();
        strText.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        int nNeed = metrics.horizontalAdvance(strText);
        if (qobject_cast<QCheckBox*>(pButton) != nullptr || qobject_cast<QRadioButton*>(pButton) != nullptr)
            nNeed = pButton->sizeHint().width();
        else if (!pButton->icon().isNull())
            nNeed += pButton->iconSize().width() + 4;
        if (nNeed > pButton->width() || metrics.height() > pButton->height())
            problems.push_back(name(pButton, pButton->text()) + " is cut: needs " + std::to_string(nNeed) +
                               " pixels, has " + std::to_string(pButton->width()));
    }
    for (QGroupBox* pBox : pRoot->findChildren<QGroupBox*>())
    {
        if (!shown(pBox) || pBox->title().isEmpty())
            continue;
        if (QFontMetrics(pBox->font()).horizontalAdvance(pBox->title()) + 16 > pBox->width())
            problems.push_back(name(pBox, pBox->title()) + " title is wider than the box");
    }
    for (QTabBar* pBar : pRoot->findChildren<QTabBar*>())
    {
        if (!shown(pBar))
            continue;
        const QFontMetrics metrics(pBar->font());
        for (int i = 0; i < pBar->count(); ++i)
        {
            if (!pBar->isTabVisible(i))
                continue;
            const QRect tab = pBar->tabRect(i);
            if (metrics.horizontalAdvance(pBar->tabText(i)) > tab.width() - 8)
                problems.push_back(name(pBar, pBar->tabText(i)) + " tab is elided");
            // A row too long for the bar scrolls: the tabs past its ends are cut.
            else if (tab.left() < 0 || tab.right() >= pBar->width())
                problems.push_back(name(pBar, pBar->tabText(i)) + " tab lies past the bar's end");
        }
    }
    // Text widgets of one parent must not cover each other.
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j)
            if (texts[i]->parentWidget() == texts[j]->parentWidget() &&
                texts[i]->geometry().intersects(texts[j]->geometry()))
                problems.push_back(name(texts[i], texts[i]->property("text").toString()) + " overlaps " +
                                   name(texts[j], texts[j]->property("text").toString()));
    return problems;
}

// The entries of shown combo boxes that their box would cut when current:
// each entry's text (and icon) against the box's text field at its font, less
// the pixel the label keeps free on either side. Each entry names the box
// and the text.
inline std::vector<std::string> FindCutComboEntries(QWidget* pRoot)
{
    std::vector<std::string> problems;
    for (QComboBox* pBox : pRoot->findChildren<QComboBox*>())
    {
        if (!pBox->isVisibleTo(pRoot) || !pBox->isVisible())
            continue;
        QStyleOptionComboBox option;
        option.initFrom(pBox);
        option.editable = pBox->isEditable();
        option.frame = pBox->hasFrame();
        option.iconSize = pBox->iconSize();
        const QRect field =
            pBox->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, pBox);
        const QFontMetrics metrics(pBox->font());
        for (int i = 0; i < pBox->count(); ++i)
        {
            int nNeed = metrics.horizontalAdvance(pBox->itemText(i)) + 2;
            if (!pBox->itemIcon(i).isNull())
                nNeed += pBox->iconSize().width() + 4;
            if (nNeed > field.width())
                problems.push_back(pBox->metaObject()->className() + std::string(" '") +
                                   pBox->objectName().toStdString() + "' \"" + pBox->itemText(i).toStdString() +
                                   "\" is cut: needs " + std::to_string(nNeed) + " pixels, its field has " +
                                   std::to_string(field.width()));
        }
    }
    return problems;
}
