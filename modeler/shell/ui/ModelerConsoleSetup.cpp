/*
 * Builds a console setup whose save prompt is answered by the shared file dialogs, with captions,
 * filters and the chosen path converted through the local 8-bit encoding.
 */
#include "shell/ui/ModelerConsoleSetup.h"

#include "wind/FileDialogs.h"

SConsoleViewSetup ModelerConsoleSetup()
{
    SConsoleViewSetup setup;
    setup.chooseSaveFile = [](QWidget*, const QString& strCaption, const QString& strFilter)
    {
        FileDialogs* pDialogs = FileDialogs::Get();
        // With no dialogs object the answer is an empty path.
        if (pDialogs == nullptr)
            return QString();
        const std::string strPath =
            pDialogs->GetSaveFileName(strCaption.toLocal8Bit().constData(), strFilter.toLocal8Bit().constData());
        return QString::fromLocal8Bit(strPath.c_str());
    };
    return setup;
}
