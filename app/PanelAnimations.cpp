/*
 * Moves each panel by one fixed step per call according to its motion; the closing call snaps to
 * the exact resting geometry, clears the motion and returns false.
 */
#include "app/PanelAnimations.h"

namespace vireo {

bool TaskPanelAnimation::step() {
    switch (motion) {
    case Motion::None:
        return false;
    case Motion::Unfolding:
        if (top < 72) {
            height = 12;
            top += 24;
            return true;
        }
        if (height < 280) {
            top = 88;
            height += 24;
            return true;
        }
        height = 316;
        break;
    case Motion::Folding:
        // From 316 the height shrinks by 24 down to 28, then top runs 64, 40, 16, -8 at height 12,
        // so the end must set both to 0.
        if (height > 36) {
            height -= 24;
            return true;
        }
        if (top > 0) {
            height = 12;
            top -= 24;
            return true;
        }
        height = 0;
        top = 0;
        break;
    }
    motion = Motion::None;
    return false;
}

bool AudioPanelAnimation::step() {
    switch (motion) {
    case Motion::None:
        return false;
    case Motion::Opening:
        if (left < -36) {
            left += 36;
            return true;
        }
        left = 0;
        break;
    case Motion::Closing:
        if (left > -310) {
            left -= 36;
            return true;
        }
        // Steps of 36 from 0 stop at -324, short of the closed position.
        left = kClosedLeft;
        break;
    }
    motion = Motion::None;
    return false;
}

} // namespace vireo
