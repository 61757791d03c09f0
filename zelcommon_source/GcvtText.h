#pragma once

#include <string>

// Number text in the manner of the C runtime's gcvt conversion, independent of
// the process locale (the decimal point is always '.'):
// - nDigits significant digits (clamped to 1..17), correctly rounded;
// - fixed notation when the rounded decimal exponent lies in -1 .. nDigits-1
//   (with 7 digits: magnitudes from 0.1 to below 10,000,000), exponent
//   notation otherwise ("5.e-02");
// - trailing zeros of the fraction are dropped but the point stays, so a whole
//   number keeps a trailing point ("1.", "100.", "0.");
// - infinities and NaN come out as "inf", "-inf" and "nan".

// Appends the text of value to strOut.
void AppendGcvtText(std::string& strOut, double value, int nDigits);
// The text of value.
std::string FormatGcvtText(double value, int nDigits);
