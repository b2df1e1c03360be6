#pragma once
// Translated captions are longer or shorter than the window definition's: each control takes the
// room free to its right, then a smaller font, so that no text is cut.

class QWidget;

namespace vireo {

// For every label, button and check box inside the window.
void fitTexts(QWidget* window);

// For one label, button or check box whose text changes after the language was applied (the
// device label, which names the device).
void fitText(QWidget* control);

} // namespace vireo
