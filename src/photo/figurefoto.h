#pragma once

#include <QImage>
#include <QSize>

// The fixed pictures of the photo screens, drawn from their SVG at the size they are needed, so a
// placeholder shown full screen stays sharp.
namespace FigureFoto {

// The card's "no photo" placeholder, as large as fits in `limite` with its proportions kept.
QImage Segnaposto(QSize limite);

// What the webcam's live panel shows before the camera is first switched on.
QImage WebcamSpenta(QSize limite);

} // namespace FigureFoto
