#pragma once

// Small glTF 2.0 scenes written by the tests: one mesh of unindexed
// triangles whose positions live in a base64 buffer inside the file, and
// room for further JSON (nodes, lights, cameras, accessors).

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace gltf_test
{
inline std::string Base64(const std::vector<uint8_t>& bytes)
{
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3)
    {
        const uint32_t n = (uint32_t{bytes[i]} << 16) | (i + 1 < bytes.size() ? uint32_t{bytes[i + 1]} << 8 : 0) |
                           (i + 2 < bytes.size() ? uint32_t{bytes[i + 2]} : 0);
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
    }
    return out;
}

struct SGltfParts
{
    // Appended to the node list after node 0 (the mesh), each with a
    // leading comma; the scene lists every node.
    std::vector<std::string> ExtraNodes;
    // Appended to the accessor list after accessor 0, each with a leading comma.
    std::string ExtraAccessors;
    // Appended to the mesh list after mesh 0, each with a leading comma.
    std::string ExtraMeshes;
    // Further top-level members, each with a leading comma.
    std::string ExtraMembers;
};

// Node 0 holds mesh 0: the triangles of the positions (x, y, z per corner).
inline std::string MakeGltf(const std::vector<float>& vPositions, const SGltfParts& parts = SGltfParts())
{
    std::vector<uint8_t> bytes(vPositions.size() * sizeof(float));
    if (!bytes.empty())
        std::memcpy(bytes.data(), vPositions.data(), bytes.size());
    std::string strNodes = "{\"mesh\":0}";
    std::string strSceneNodes = "0";
    for (size_t i = 0; i < parts.ExtraNodes.size(); ++i)
    {
        strNodes += "," + parts.ExtraNodes[i];
        strSceneNodes += "," + std::to_string(i + 1);
    }
    const std::string strLength = std::to_string(bytes.size());
    return "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[" + strSceneNodes +
           "]}],\"nodes\":[" + strNodes + "],\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0}}]}" +
           parts.ExtraMeshes + "],\"buffers\":[{\"byteLength\":" + strLength +
           ",\"uri\":\"data:application/octet-stream;base64," + Base64(bytes) +
           "\"}],\"bufferViews\":[{\"buffer\":0,\"byteLength\":" + strLength +
           "}],\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":" +
           std::to_string(vPositions.size() / 3) + ",\"type\":\"VEC3\"}" + parts.ExtraAccessors + "]" +
           parts.ExtraMembers + "}";
}

// The same scene as a binary .glb: header and one JSON chunk.
inline std::string MakeGlb(const std::string& strJson)
{
    std::string strChunk = strJson;
    while (strChunk.size() % 4 != 0)
        strChunk += ' ';
    auto little = [](uint32_t n) {
        return std::string{static_cast<char>(n & 255), static_cast<char>((n >> 8) & 255),
                           static_cast<char>((n >> 16) & 255), static_cast<char>((n >> 24) & 255)};
    };
    const uint32_t nTotal = static_cast<uint32_t>(12 + 8 + strChunk.size());
    return "glTF" + little(2) + little(nTotal) + little(static_cast<uint32_t>(strChunk.size())) + "JSON" + strChunk;
}
} // namespace gltf_test
