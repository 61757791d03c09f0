// A widget: the GL widget base is allowed, GL of its own is not.
#include <QOpenGLWidget>
#include <QOpenGLFunctions> // broken: a GL header in a ui/ folder

void Paint(QOpenGLFunctions& gl)
{
    // glClear() named in a comment is no call.
    gl.glClear(0); // broken: a GL call in a ui/ folder
}
