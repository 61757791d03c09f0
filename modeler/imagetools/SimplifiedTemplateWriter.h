#pragma once

#include <string>

// Writes the simplify tool's shipped templates through the document's own
// template writer, one frond generator each: "SimplifiedFronds.vtp" (flat
// frond strips), "SimplifiedFrondMeshes.vtp" (flat fronds carrying meshes)
// and "SimplifiedFrondMeshesFolded.vtp" (fronds that fold their meshes along
// the centre line). The program make_simplified_templates runs it into
// app_data; re-run it when the spine node's template changes.
class SimplifiedTemplateWriter
{
public:
    static const char* const kFronds;
    static const char* const kFrondMeshes;
    static const char* const kFrondMeshesFolded;

    // Writes the three files into the folder (which must exist). False, with
    // the first failing file named in strError, when one cannot be written.
    static bool WriteAll(const std::string& strFolder, std::string& strError);
};
