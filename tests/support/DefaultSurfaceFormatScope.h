#pragma once

#include <QSurfaceFormat>

// Keeps the application's default surface format as it is at construction
// and puts it back at destruction. The Compiler's services make four samples
// per pixel the default, which every GL widget made afterwards in the same
// program inherits: a fixture that makes the services holds one of these, so
// the next test's views (and their pictures) get the format they would get
// alone.
class DefaultSurfaceFormatScope
{
public:
    DefaultSurfaceFormatScope() : m_previous(QSurfaceFormat::defaultFormat()) {}
    ~DefaultSurfaceFormatScope()
    {
        // Setting it while the shared context exists warns, even unchanged.
        if (QSurfaceFormat::defaultFormat() != m_previous)
            QSurfaceFormat::setDefaultFormat(m_previous);
    }
    DefaultSurfaceFormatScope(const DefaultSurfaceFormatScope&) = delete;
    DefaultSurfaceFormatScope& operator=(const DefaultSurfaceFormatScope&) = delete;

private:
    QSurfaceFormat m_previous;
};
