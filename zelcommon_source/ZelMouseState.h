#pragma once

#include <cstdint>
#include <memory>

// The mouse as a view sees it: three button states (0 left, 1 middle,
// 2 right), the cursor position in pixels with the origin at the bottom-left
// corner of the view and y upwards, and the button the current event is about
// (0, 1, 2, or 4 for none).
class ZelMouseState
{
public:
    static const int32_t kNoButton = 4;

    ZelMouseState();
    ZelMouseState(const ZelMouseState& other);
    ~ZelMouseState();
    // Copies every field.
    ZelMouseState& operator=(const ZelMouseState& other);

    // Indices outside 0..2 are ignored.
    void SetButton(int nIndex, bool bDown);
    // False for indices outside 0..2.
    bool IsButtonDown(int nIndex) const;
    void SetCurrentButton(int32_t nButton);
    int32_t GetCurrentButton() const;
    void SetPosition(float fX, float fY);
    void GetPosition(float& fX, float& fY) const;
    // The coordinate truncated towards zero; saturated at the int32 limits,
    // and 0 for NaN.
    int32_t GetX() const;
    int32_t GetY() const;
    // Whether the buttons and modifier keys held now mean navigation of kind
    // 0, 1 or 2; only the application knows (false without one).
    bool IsNavigating(int nKind) const;

private:
    struct State;
    std::unique_ptr<State> m_pState;
};
