#pragma once

#include <QString>
#include <QWidget>

#include <stdexcept>
#include <string>

// The parent's descendant of that class and object name; a missing one
// ends the test with its name.
template <typename Widget>
Widget& FindWidget(QWidget& parent, const char* pName)
{
    Widget* pwChild = parent.findChild<Widget*>(QString::fromLatin1(pName));
    if (pwChild == nullptr)
        throw std::runtime_error(std::string("no widget ") + pName);
    return *pwChild;
}
