#pragma once
// Translated captions are longer or shorter than the window definition's: each control takes the
// room free to its right, then a smaller font, so that no text is cut.

class QWidget;

namespace vireo {

// For every label, button and check box inside the window.
void fitTexts(QWidget* window);

} // namespace vireo
