#pragma once

namespace Verdaxion
{

// Key order of CMap: the key type's less-than.
template <class K>
class CLess
{
public:
    bool operator()(const K& kLeft, const K& kRight) const { return kLeft < kRight; }
};

} // namespace Verdaxion
