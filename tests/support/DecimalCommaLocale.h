#pragma once

#include <clocale>
#include <string>

// Switches the C library's locale to one that writes numbers with a decimal
// comma (de_DE.UTF-8 where installed) and puts the previous locale back when
// it goes out of scope, so a failed assertion in between cannot leave the
// rest of the test program under the comma locale. Without such a locale
// nothing changes, and the test skips:
//
//     DecimalCommaLocale locale;
//     if (!locale.IsActive())
//         GTEST_SKIP() << DecimalCommaLocale::MissingMessage();
class DecimalCommaLocale
{
public:
    // The category switched: LC_NUMERIC (the number format) or LC_ALL (a
    // whole user locale, as a desktop session sets it).
    explicit DecimalCommaLocale(int nCategory = LC_NUMERIC);
    ~DecimalCommaLocale();
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

    bool IsActive() const { return !m_strName.empty(); }
    // The name of the locale switched to.
    const std::string& Name() const { return m_strName; }
    // Puts the previous locale back now; the destructor then does nothing.
    void Restore();

    static const char* MissingMessage();

private:
    int m_nCategory;
    std::string m_strPrevious;
    std::string m_strName;
    bool m_bRestored = false;
};
