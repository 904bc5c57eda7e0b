#pragma once
#include <QImage>
#include <QString>

// Page 1 of a PDF file as an RGB picture (no transparency) at the given zoom (1.0 is 72 dots per inch);
// a null image when the file cannot be read.
QImage render_eerste_pagina(const QString& pdf_path, float zoom);
