#pragma once
// The platform's pictures, colours, fonts and texts as Qt's.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <string>

#include "platform/forms/picture.h"

namespace platform::qt {

// A copy of the picture; pixels of the mask colour (an RGB number, -1 for none) transparent.
QImage ToImage(const Picture& picture, int32_t maskRgb = -1);
QPixmap ToPixmap(const StdPicture& picture, int32_t maskRgb = -1);
// A copy of the image as a picture (opaque on white where it is transparent).
Picture FromImage(const QImage& image);
// An OLE colour (system colours resolved) as Qt's colour, and back.
QColor ToColor(int32_t oleColor);
int32_t ToRgb(const QColor& color);
// The font as a person sees it here: the face and pixel size of the forms' pictures.
QFont ToFont(const StdFont& font);
StdFont FromFont(const QFont& font);
// Twips of a design as pixels, and back.
int Pixels(int32_t twips);
float Twips(double pixels);

inline QString Q(const std::string& text) { return QString::fromStdString(text); }
inline std::string S(const QString& text) { return text.toStdString(); }

}  // namespace platform::qt
