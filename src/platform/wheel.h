#pragma once

#include <functional>

namespace platform {

// Turns wheel turns (eighths of a degree) into whole notches, so that the fine steps of a
// touchpad add up to the one-step-per-notch scrolling of a mouse wheel.
class WheelNotches
{
public:
    // Adds a turn and runs `down` or `up` once per whole notch reached.
    void turn(int angleDelta, const std::function<void()>& down, const std::function<void()>& up)
    {
        m_remainder += angleDelta;
        while (m_remainder <= -120) {
            m_remainder += 120;
            down();
        }
        while (m_remainder >= 120) {
            m_remainder -= 120;
            up();
        }
    }

private:
    int m_remainder = 0;
};

} // namespace platform
