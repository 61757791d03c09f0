#pragma once

#include <string>

// Writes the shipped hand-drawn templates (the files a stroke loads when its
// parent has no hand-drawn generator yet) through the document's own
// template writer: "Branch.vtp" and "Trunk.vtp" hold one hand-drawn spine
// generator each, "_SubD Branch.vtp" and "__SubD Trunk.vtp" one hand-drawn
// subdivision generator each. The program make_hand_drawn_templates runs it
// into templates/_Hand Drawn; re-run it when a node kind's template changes.
class HandDrawnTemplateWriter
{
public:
    // Writes the four files into the folder (which must exist). False, with
    // the first failing file named in strError, when one cannot be written.
    static bool WriteAll(const std::string& strFolder, std::string& strError);
};
