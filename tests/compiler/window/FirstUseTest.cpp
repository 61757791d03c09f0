// What a user meets first in the window: the About box's text as shown, and
// labels that can be read where the dark theme puts them.

#include "SampleWindowFixture.h"

#include "CPropertyBar.h"
#include "CScrollableToolbox.h"
#include "app/CCompilerMessageService.h"
#include "dialogs/CAppPreferencesDialog.h"
#include "settings_bar/CSettingsBar.h"

#include <QApplication>
#include <QPushButton>
#include <QLabel>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <QTreeView>
#include <QItemSelectionModel>

#include <algorithm>
#include <cmath>
#include <map>

namespace
{
// The text a label shows: rich text rendered, plain text as it is.
QString ShownText(const QLabel& label)
{
    const bool bRich = label.textFormat() == Qt::RichText ||
                       (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
    if (!bRich)
        return label.text();
    QTextDocument document;
    document.setHtml(label.text());
    return document.toPlainText();
}

double Luminance(QRgb rgb)
{
    const auto channel = [](int nValue) {
        const double d = nValue / 255.0;
        return d <= 0.03928 ? d / 12.92 : std::pow((d + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

// The contrast of a grabbed label: its commonest colour is the background,
// the colour farthest from it in luminance the text.
double TextContrast(const QImage& image)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    if (counts.empty())
        return 0.0;
    const QRgb background =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
            ->first;
    double dFarthest = Luminance(background);
    for (const auto& entry : counts)
        if (std::abs(Luminance(entry.first) - Luminance(background)) > std::abs(dFarthest - Luminance(background)))
            dFarthest = Luminance(entry.first);
    const double dLight = std::max(dFarthest, Luminance(background));
    const double dDark = std::min(dFarthest, Luminance(background));
    return (dLight + 0.05) / (dDark + 0.05);
}

// Runs the command and, once its modal dialog is up, hands it to the check
// and closes it.
void WithModalDialog(const std::function<void()>& command, const std::function<void(QDialog&)>& check)
{
    bool bSeen = false;
    QTimer::singleShot(50, [&]() {
        auto* pDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(pDialog, nullptr);
        bSeen = true;
        check(*pDialog);
        pDialog->reject();
    });
    command();
    EXPECT_TRUE(bSeen);
}

TEST_F(CompilerWindowTest, HelpAboutShowsTheCopyrightSignNotItsEntity)
{
    ShowWindow();
    m_pWindow->SetMessageService(std::make_unique<CCompilerMessageService>());
    WithModalDialog([this]() { Form().actionAbout_Verdaxion_Compiler->trigger(); },
                    [](QDialog& dialog) {
                        QStringList shown;
                        for (const QLabel* pLabel : dialog.findChildren<QLabel*>())
                            shown << ShownText(*pLabel);
                        const QString strAll = shown.join('|');
                        EXPECT_FALSE(strAll.contains('&')) << strAll.toStdString();
                        EXPECT_TRUE(strAll.contains(QString::fromUtf8("Copyright \u00a9 Tamrel, Inc.")))
                            << strAll.toStdString();
                        EXPECT_TRUE(strAll.contains(QString::fromUtf8("Verdaxion\u00ae v7.0.1 Compiler Orvane")))
                            << strAll.toStdString();
                    });
}

TEST_F(CompilerWindowTest, ThePreferencesLabelsCanBeReadOnEveryPage)
{
    ShowWindow();
    WithModalDialog([this]() { Form().actionPreferences->trigger(); },
                    [](QDialog& dialog) {
                        // The label as it shows on the dialog, over what is behind it.
                        const auto grab = [&dialog](QLabel* pLabel) {
                            return dialog.grab(QRect(pLabel->mapTo(&dialog, QPoint(0, 0)), pLabel->size())).toImage();
                        };
                        auto* pTabs = dialog.findChild<QTabWidget*>();
                        ASSERT_NE(pTabs, nullptr);
                        for (int nTab = 0; nTab < pTabs->count(); ++nTab)
                        {
                            pTabs->setCurrentIndex(nTab);
                            QTest::qWait(20);
                            for (QLabel* pLabel : pTabs->widget(nTab)->findChildren<QLabel*>())
                            {
                                if (!pLabel->isVisible() || pLabel->text().isEmpty())
                                    continue;
                                // The whole text fits, and stands out from what is behind it.
                                EXPECT_GE(pLabel->width(), pLabel->sizeHint().width()) << pLabel->text().toStdString();
                                EXPECT_GE(TextContrast(grab(pLabel)), 4.5)
                                    << pLabel->text().toStdString();
                            }
                        }
                    });
}
TEST_F(CompilerWindowTest, ThePropertiesDockShowsTheGeneralLabelsWholeAtFirstStart)
{
    ShowWindow();
    CSettingsDocument& document = m_pWindow->GetDocument();
    QTreeView* pView = Form().dockSettings->GetView();
    const QModelIndex general = document.index(0, 0);
    ASSERT_EQ(CSettingsDocument::ObjectOf(general), &document.GetGeneral());
    pView->selectionModel()->select(general, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    RunIdle();
    CScrollableToolbox* pToolbox = Form().dockPropertyBar->GetToolbox();
    pToolbox->viewport()->repaint();
    const QFontMetrics metrics(pToolbox->viewport()->font());
    for (const char* pLabel : {"Output directory", "Unload hidden data", "Render billboards"})
        EXPECT_GE(pToolbox->GetLabelWidth(), metrics.horizontalAdvance(QString::fromLatin1(pLabel))) << pLabel;
}

// Every object of the sample as the Properties dock shows it at first start:
// each row's label whole and readable on the dock's ground, each button's
// text whole. A tree's rows ("Outer margin (pixels)", "Effect LOD...") were
// cut, and their light text stood on a light ground.
TEST_F(SampleWindowTest, ThePropertiesDockShowsEveryObjectsRowsWholeAndReadable)
{
    m_pWindow->resize(1280, 1024);
    CSettingsDocument& document = m_pWindow->GetDocument();
    std::vector<QModelIndex> rows;
    for (int nRow = 0; nRow < 3; ++nRow)
        rows.push_back(document.index(nRow, 0));
    rows.push_back(document.IndexOfAtlas(Atlas()));
    rows.push_back(TreeRow(0));
    rows.push_back(TreeRow(1));

    CScrollableToolbox* pToolbox = Form().dockPropertyBar->GetToolbox();
    for (const QModelIndex& index : rows)
    {
        SelectRow(index);
        const std::string strObject = index.data().toString().toStdString();
        pToolbox->viewport()->repaint();
        const QFontMetrics metrics(pToolbox->viewport()->font());
        const QImage image = pToolbox->viewport()->grab().toImage();
        int nRowsSeen = 0;
        std::function<void(const CScrollableToolboxItem*)> check = [&](const CScrollableToolboxItem* pItem) {
            for (const CScrollableToolboxItem* pChild : pItem->GetChildren())
                check(pChild);
            if (!pItem->GetChildren().empty() || pItem->GetLabel().isEmpty())
                return;
            const QRect rRow = pItem->GetRowRect();
            // Rows scrolled out or under the headers stacked at the edges are not drawn.
            const bool bCovered = std::any_of(pToolbox->GetItems().begin(), pToolbox->GetItems().end(),
                                              [&rRow](const CScrollableToolboxItem* pHeader) {
                                                  return pHeader->GetRowRect().intersects(rRow);
                                              });
            if (!image.rect().contains(rRow) || bCovered)
                return;
            ++nRowsSeen;
            EXPECT_GE(pToolbox->GetLabelWidth() - rRow.left(), metrics.horizontalAdvance(pItem->GetLabel()))
                << strObject << ": " << pItem->GetLabel().toStdString();
            const QRect rLabel(rRow.topLeft(), QPoint(pToolbox->GetLabelWidth(), rRow.bottom()));
            EXPECT_GE(TextContrast(image.copy(rLabel)), 3.0) << strObject << ": " << pItem->GetLabel().toStdString();
        };
        for (const CScrollableToolboxItem* pItem : pToolbox->GetItems())
            check(pItem);
        EXPECT_GT(nRowsSeen, 0) << strObject;
        for (const QPushButton* pButton : pToolbox->findChildren<QPushButton*>())
        {
            if (!pButton->isVisible() || pButton->text().isEmpty())
                continue;
            EXPECT_GE(pButton->width(), pButton->fontMetrics().horizontalAdvance(pButton->text()) + 6)
                << strObject << ": " << pButton->text().toStdString();
        }
    }
}
} // namespace
