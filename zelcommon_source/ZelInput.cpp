/*
 * Gives graph input objects their fixed kind and colour, keeps them out of scene bounds and leaves
 * their drawing methods empty. The constructor also attaches a property through which the object
 * can be reached as a value of its own type.
 */
#include "ZelInput.h"

#include "ZelProperty.h"
#include "ZelPropertyType.h"

namespace
{
const float s_afColor[4] = {1.0f, 0.5f, 0.5f, 1.0f};
constexpr int INPUT_OBJECT_KIND = 2;
const char* const THIS_PROPERTY = "Reserved:This";
}

struct ZelInput::Def
{
    explicit Def(ZelInput* pOwner) : m_pOwner(pOwner) {}

    ZelInput* m_pOwner;
};

// Def must be complete where the unique_ptr is created and destroyed, which is why the constructor
// and destructor are both defined below it.
ZelInput::ZelInput() : m_pDef(new Def(this))
{
    ResetThisProperty();
}

ZelInput::~ZelInput() = default;

// The loop ends only when no property of that name is found, so duplicates go too. The new one is
// disabled after it receives the object, and a failed creation leaves the object without one.
void ZelInput::ResetThisProperty()
{
    // Any earlier one would point at this object under another type.
    while (ZelProperty* pOld = FindProperty(THIS_PROPERTY))
        DeleteProperty(pOld);
    ZelProperty* pThis = CreateProperty(THIS_PROPERTY, ZEL_TYPE_INPUT_OBJECT, false);
    if (pThis != nullptr)
    {
        pThis->SetObject(this);
        pThis->SetEnabled(false);
    }
}

int ZelInput::GetObjectKind() const
{
    return INPUT_OBJECT_KIND;
}

const float* ZelInput::GetColor() const
{
    return s_afColor;
}

bool ZelInput::IncludeInBounds() const
{
    return false;
}

void ZelInput::Draw(int nDetail, bool bCulled, RenderContext* pContext)
{
    (void)nDetail;
    (void)bCulled;
    (void)pContext;
}

void ZelInput::DrawBounds(int nDetail, bool bCulled, RenderContext* pContext)
{
    (void)nDetail;
    (void)bCulled;
    (void)pContext;
}

void ZelInput::Draw2D()
{
}
