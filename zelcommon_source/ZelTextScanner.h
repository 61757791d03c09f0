#pragma once

#include <cstddef>
#include <cstdio>

// Reads a text file line by line and splits lines into words: comma-separated
// fields by default, optionally spaces as separators and double-quoted strings.
// Words are classified with the property type codes Integer 3, Real 4,
// String 6 and Color 9. Windows line ends read like line feeds.
class ZelTextScanner
{
public:
    static const int kMaxWord = 1024;

    ZelTextScanner();
    virtual ~ZelTextScanner();
    ZelTextScanner(const ZelTextScanner&) = delete;
    ZelTextScanner& operator=(const ZelTextScanner&) = delete;

    bool Open(const char* path);
    // Reads the text of nSize bytes from memory instead of a file, as Open
    // reads a file. The text is not copied: it must outlive the reading. False
    // for a null text.
    bool OpenMemory(const char* pText, size_t nSize);
    // True when a file or a text was open and closed without error.
    bool Close();

    // The next line, ending with its line feed (when it had one), or null at the
    // end of the file. Valid until the next ReadLine.
    const char* ReadLine();
    // The next word of the current line (of the following lines when advanceLines
    // is set), or null when none is left. kind receives 3, 4, 6 or 9 when classify
    // is set. The word lives in the scanner until the next call.
    const char* NextToken(int& kind, bool advanceLines, bool classify);
    const char* NextWord(bool advanceLines);

    void SetNumbersAsReals(bool on) { m_bNumbersAsReals = on; }
    void SetSpaceSeparates(bool on) { m_bSpaceSeparates = on; }
    void SetQuotedStrings(bool on) { m_bQuotedStrings = on; }

    // True when the current line holds only tabs, line ends and spaces.
    bool IsBlankLine() const { return m_bBlankLine; }
    // 1 for the first line read, 0 after Open, -1 before any.
    int GetLineNumber() const { return m_nLineNumber; }

    static bool IsHexColor(const char* text, int length);
    static bool IsInteger(const char* text, int length);

private:
    bool IsSeparator(char c) const;
    bool IsBlankSeparator(char c) const;
    // Next byte of the file through the chunk buffer; false at the end of the file.
    bool NextByte(char& c);
    bool PeekByteIsLineFeed();
    void AppendToLine(size_t& length, char c);
    void ResetReading();

    FILE* m_pFile;
    int m_nChunkSize;
    int m_nChunkIndex;
    const char* m_pChunk;
    char* m_pCurrentLinePos;
    bool m_bBlankLine;
    int m_nUnused;
    long long m_nCharsMoved;
    int m_nLineNumber;
    char m_aChunk[4096];
    long long m_nTotalBytesRead;
    char* m_pLine;
    size_t m_nLineCapacity;
    char m_aWord[kMaxWord + 1];
    bool m_bNumbersAsReals;
    bool m_bCommaSeparates;
    bool m_bSpaceSeparates;
    bool m_bQuotedStrings;
    // The in-memory source (OpenMemory): null when reading a file.
    const char* m_pMemory;
    size_t m_nMemorySize;
    size_t m_nMemoryPos;
};
