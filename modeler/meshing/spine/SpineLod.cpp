/*
 * Defines the record's special members where SpinePart is a complete type, which deleting through
 * its unique_ptr requires.
 */
#include "meshing/spine/SpineLod.h"

#include "meshing/spine/SpinePart.h"

SpineLod::SpineLod() = default;
SpineLod::SpineLod(SpineLod&&) noexcept = default;
SpineLod& SpineLod::operator=(SpineLod&&) noexcept = default;
SpineLod::~SpineLod() = default;

void SpineLod::Free()
{
    for (std::unique_ptr<SpinePart>& pPart : m_apParts)
        pPart.reset();
}
