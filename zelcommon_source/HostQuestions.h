#pragma once

// What model code asks the user, or the user's preferences, before an edit.
class HostQuestions
{
public:
    virtual ~HostQuestions() = default;
    // Ask before actions that discard node edits.
    virtual bool WarnOnNodeEditLoss() = 0;
    // False when the user declines an action that discards nCount node edits.
    virtual bool ConfirmNodeEditLoss(unsigned int nCount) = 0;
    // 0 keep the generator's value, 1 the generator's value clearing the node
    // edit, 2 keep the node edit, 3 cancel.
    virtual int ResolveNodeGeneratorConflict(const char* pText, const char* pDetails) = 0;
    // The preference that drops the highlight of the selected generators'
    // nodes before edits and after a computation that is not part of a save.
    virtual bool HighlightsSelectedGeneratorsNodes() = 0;
};
