/*
 * Packs a scene import answer into one byte string and unpacks it again, for the trip between two
 * processes. A fixed eight-byte mark comes first, then the members in the order the Fields
 * template lists them. Writer and reader run through that same list, so the two directions stay in
 * step.
 */
#include "import/SceneImportAnswer.h"

#include "import/SceneRecordFields.h"
#include "import/SceneRecordReader.h"
#include "import/SceneRecordWriter.h"

#include <cstring>

namespace
{
constexpr char kMark[8] = {'V', 'X', 'S', 'C', 'N', 'A', '0', '1'};

template <class TIo>
void Fields(TIo& io, SSceneImportAnswer& answer)
{
    using scene_record_fields::Field;
    Field(io, answer.Read);
    Field(io, answer.Error);
    Field(io, answer.Warnings);
    // The flag has just been read by now, so the reader takes the same branch as the writer did.
    if (answer.Read)
        Field(io, answer.Scene);
}
} // namespace

std::string WriteSceneImportAnswer(const SSceneImportAnswer& answer)
{
    SceneRecordWriter writer;
    char acMark[sizeof(kMark)];
    std::memcpy(acMark, kMark, sizeof(kMark));
    writer.Bytes(acMark, sizeof(acMark));
    // The writer only reads the records it is handed.
    Fields(writer, const_cast<SSceneImportAnswer&>(answer));
    return writer.Take();
}

bool ReadSceneImportAnswer(std::string_view bytes, SSceneImportAnswer& answer)
{
    if (bytes.size() < sizeof(kMark) || std::memcmp(bytes.data(), kMark, sizeof(kMark)) != 0)
        return false;
    SceneRecordReader reader(bytes.substr(sizeof(kMark)));
    // Filled on the side, so that a refusal leaves the caller's answer as it was.
    SSceneImportAnswer read;
    Fields(reader, read);
    if (!reader.Ok() || !reader.AtEnd())
        return false;
    answer = std::move(read);
    return true;
}
