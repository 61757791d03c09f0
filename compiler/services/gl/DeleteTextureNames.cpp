/*
 * Passes the whole list to glDeleteTextures at once; an empty list succeeds too, but still needs a
 * current context.
 */
#include "services/gl/DeleteTextureNames.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

bool DeleteTextureNames(const std::vector<uint32_t>& vNames)
{
    QOpenGLContext* pContext = QOpenGLContext::currentContext();
    if (pContext == nullptr)
        return false;
    if (!vNames.empty())
        pContext->functions()->glDeleteTextures(static_cast<GLsizei>(vNames.size()), vNames.data());
    return true;
}
