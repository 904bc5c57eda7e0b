#include "documents/pdf_voorbeeld.h"

#include <QFile>

#include <mupdf/fitz.h>

namespace {
void stil(void*, const char*) {}

// fz_try/fz_catch are setjmp/longjmp: nothing with a destructor lives inside them.
fz_pixmap* render(fz_context* ctx, const char* path, float zoom) {
    fz_document* volatile doc = nullptr;
    fz_pixmap* volatile pix = nullptr;
    fz_try(ctx) {
        fz_register_document_handlers(ctx);
        doc = fz_open_document(ctx, path);
        pix = fz_new_pixmap_from_page_number(ctx, doc, 0, fz_scale(zoom, zoom), fz_device_rgb(ctx), 0);
    }
    fz_always(ctx) fz_drop_document(ctx, doc);
    fz_catch(ctx) pix = nullptr;
    return pix;
}
} // namespace

QImage render_eerste_pagina(const QString& pdf_path, float zoom) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    if (!ctx) return {};
    fz_set_error_callback(ctx, stil, nullptr);
    fz_set_warning_callback(ctx, stil, nullptr);
    const QByteArray path = QFile::encodeName(pdf_path);
    fz_pixmap* pix = render(ctx, path.constData(), zoom);
    QImage image;
    if (pix) {
        const int w = fz_pixmap_width(ctx, pix);
        const int h = fz_pixmap_height(ctx, pix);
        const QImage view(fz_pixmap_samples(ctx, pix), w, h, int(fz_pixmap_stride(ctx, pix)),
                          QImage::Format_RGB888);
        image = view.copy(); // the pixmap goes with the context
        fz_drop_pixmap(ctx, pix);
    }
    fz_drop_context(ctx);
    return image;
}
