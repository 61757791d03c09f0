#pragma once

#include <QString>
#include <QStringList>

// Splits an options text into program arguments as a shell splits a
// command line, without running one: blanks separate words; double or
// single quotes group blanks into a word ("" is an empty word); inside double
// quotes and outside quotes a backslash makes a following quote an ordinary
// character; every other backslash stays (Windows paths pass unchanged).
// An unmatched quote is a problem: false with a one-line description, and no
// words.
bool SplitOptionsText(const QString& strText, QStringList& vWords, QString& strProblem);
