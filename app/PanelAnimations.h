#pragma once
// The two sliding panels of the main window, one step per 36 ms tick. Pure geometry, so that the
// steps can be checked without a screen.

namespace vireo {

// The task list view folds over the switches and unfolds again.
class TaskPanelAnimation {
  public:
    enum class Motion { None, Folding, Unfolding };
    int top = 88;
    int height = 316;
    Motion motion = Motion::None;

    void fold() { motion = Motion::Folding; }
    void unfold() { motion = Motion::Unfolding; } // also stops a folding in progress
    // "Options avancees": fold when the list is taller than 200 pixels, else unfold.
    void toggle() { height > 200 ? fold() : unfold(); }
    // One tick; false when the motion has ended (or there was none).
    bool step();
    bool moving() const { return motion != Motion::None; }
};

// The advanced audio panel slides in from the left edge and back.
class AudioPanelAnimation {
  public:
    static constexpr int kClosedLeft = -346;
    enum class Motion { None, Opening, Closing };
    int left = kClosedLeft;
    Motion motion = Motion::None;

    bool isOpen() const { return left == 0; }
    void open() { motion = Motion::Opening; }
    void close() { motion = Motion::Closing; }
    bool step();
    bool moving() const { return motion != Motion::None; }
};

} // namespace vireo
