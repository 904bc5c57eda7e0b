#include "purchases/ocr_lezer.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <leptonica/allheaders.h>
#include <libheif/heif.h>
#include <omp.h>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

extern "C" {
#include <mupdf/fitz.h>
}

namespace {

constexpr double A4_BREEDTE_PT = 595.28;
// A page with fewer letters and digits than this in its text layer is read as a picture.
constexpr int MIN_TEKENS = 40;

struct PixWeg {
    void operator()(Pix* p) const { pixDestroy(&p); }
};
using PixP = std::unique_ptr<Pix, PixWeg>;

PixP eigen(Pix* p) {
    return PixP(p);
}

// ---- MuPDF ----
// fz_try/fz_catch are setjmp/longjmp: nothing with a destructor lives inside them; the pixmap is copied
// into a Leptonica picture afterwards.

void stil(void*, const char*) {}

struct Mupdf {
    fz_context* ctx = nullptr;
    fz_document* doc = nullptr;

    explicit Mupdf(const QByteArray& pdf) {
        ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
        if (!ctx) return;
        fz_set_error_callback(ctx, stil, nullptr);
        fz_set_warning_callback(ctx, stil, nullptr);
        doc = open(ctx, pdf);
    }
    ~Mupdf() {
        if (doc) fz_drop_document(ctx, doc);
        if (ctx) fz_drop_context(ctx);
    }
    Mupdf(const Mupdf&) = delete;
    Mupdf& operator=(const Mupdf&) = delete;

    static fz_document* open(fz_context* ctx, const QByteArray& pdf) {
        fz_stream* volatile stream = nullptr;
        fz_document* volatile d = nullptr;
        fz_try(ctx) {
            fz_register_document_handlers(ctx);
            stream = fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(pdf.constData()),
                                    size_t(pdf.size()));
            d = fz_open_document_with_stream(ctx, "application/pdf", stream);
        }
        fz_always(ctx) fz_drop_stream(ctx, stream);
        fz_catch(ctx) d = nullptr;
        return d;
    }

    int pages() const {
        if (!doc) return -1;
        volatile int n = -1;
        fz_try(ctx) n = fz_needs_password(ctx, doc) ? -1 : fz_count_pages(ctx, doc);
        fz_catch(ctx) n = -1;
        return n;
    }

    // The page as grey at `dpi`, lowered so that it holds at most `max_px` pixels; *dpi says what was used.
    fz_pixmap* render(int number, float* dpi, qint64 max_px) const {
        fz_page* volatile page = nullptr;
        fz_pixmap* volatile pix = nullptr;
        fz_try(ctx) {
            page = fz_load_page(ctx, doc, number);
            const fz_rect b = fz_bound_page(ctx, page);
            const double inch2 = double(b.x1 - b.x0) * double(b.y1 - b.y0) / (72.0 * 72.0);
            if (inch2 > 0 && inch2 * *dpi * *dpi > double(max_px))
                *dpi = float(std::sqrt(double(max_px) / inch2));
            const float zoom = *dpi / 72.0f;
            pix = fz_new_pixmap_from_page(ctx, page, fz_scale(zoom, zoom), fz_device_gray(ctx), 0);
        }
        fz_always(ctx) fz_drop_page(ctx, page);
        fz_catch(ctx) pix = nullptr;
        return pix;
    }

    PixP render_pix(int number, float* dpi, qint64 max_px) const {
        fz_pixmap* pm = render(number, dpi, max_px);
        if (!pm) return nullptr;
        const int w = fz_pixmap_width(ctx, pm), h = fz_pixmap_height(ctx, pm);
        const int n = fz_pixmap_components(ctx, pm);
        const ptrdiff_t stride = fz_pixmap_stride(ctx, pm);
        const unsigned char* samples = fz_pixmap_samples(ctx, pm);
        PixP out = n == 1 && w > 0 && h > 0 ? eigen(pixCreate(w, h, 8)) : nullptr;
        if (out) {
            l_uint32* data = pixGetData(out.get());
            const int wpl = pixGetWpl(out.get());
            for (int y = 0; y < h; ++y)
                std::memcpy(data + ptrdiff_t(y) * wpl, samples + y * stride, size_t(w));
            // Leptonica keeps its bytes in big-endian words.
            if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) pixEndianByteSwap(out.get());
            const int r = int(std::lround(*dpi));
            pixSetResolution(out.get(), r, r);
        }
        fz_drop_pixmap(ctx, pm);
        return out;
    }
};

// ---- HEIC (phone photos) ----

bool is_heic(const QByteArray& data) {
    return heif_check_filetype(reinterpret_cast<const uint8_t*>(data.constData()),
                               int(std::min<qsizetype>(data.size(), 64))) == heif_filetype_yes_supported;
}

bool decode(const heif_image_handle* handle, heif_image** img, heif_colorspace space, heif_chroma chroma) {
    return heif_decode_image(handle, img, space, chroma, nullptr).code == heif_error_Ok;
}

// The primary picture as grey, turned and mirrored as its file says. Nothing when unreadable; *te_groot
// when it holds more than `max_px` pixels (then nothing is decoded).
PixP lees_heic(const QByteArray& data, qint64 max_px, bool* te_groot) {
    *te_groot = false;
    heif_context* ctx = heif_context_alloc();
    if (!ctx) return nullptr;
    PixP out;
    heif_image_handle* handle = nullptr;
    heif_image* img = nullptr;
    if (heif_context_read_from_memory_without_copy(ctx, data.constData(), size_t(data.size()), nullptr)
                .code == heif_error_Ok &&
        heif_context_get_primary_image_handle(ctx, &handle).code == heif_error_Ok) {
        const int w = heif_image_handle_get_width(handle), h = heif_image_handle_get_height(handle);
        if (qint64(w) * h > max_px) *te_groot = true;
        // As luma and chroma (or luma alone for a grey photo): the luma plane is the grey picture.
        else if (w > 0 && h > 0 &&
                 (decode(handle, &img, heif_colorspace_YCbCr, heif_chroma_420) ||
                  decode(handle, &img, heif_colorspace_monochrome, heif_chroma_monochrome)) &&
                 heif_image_has_channel(img, heif_channel_Y)) {
            int stride = 0;
            const uint8_t* y = heif_image_get_plane_readonly(img, heif_channel_Y, &stride);
            const int iw = heif_image_get_width(img, heif_channel_Y),
                      ih = heif_image_get_height(img, heif_channel_Y);
            const int bits = heif_image_get_bits_per_pixel_range(img, heif_channel_Y);
            if (y && iw > 0 && ih > 0 && bits >= 8 && bits <= 16 && (out = eigen(pixCreate(iw, ih, 8)))) {
                l_uint32* d = pixGetData(out.get());
                const int wpl = pixGetWpl(out.get());
                for (int r = 0; r < ih; ++r) {
                    auto* row = reinterpret_cast<unsigned char*>(d + ptrdiff_t(r) * wpl);
                    const uint8_t* src = y + ptrdiff_t(r) * stride;
                    if (bits == 8) {
                        std::memcpy(row, src, size_t(iw));
                    } else { // 10 or 12 bits in two bytes, low byte first
                        for (int x = 0; x < iw; ++x)
                            row[x] = static_cast<unsigned char>((src[2 * x] | (src[2 * x + 1] << 8)) >>
                                                                (bits - 8));
                    }
                }
                if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) pixEndianByteSwap(out.get());
            }
        }
    }
    if (img) heif_image_release(img);
    if (handle) heif_image_handle_release(handle);
    heif_context_free(ctx);
    return out;
}

// ---- words into blocks ----

struct Woord {
    int l, t, r, b;
    QString tekst;
};

// Words on one text line, left to right, split where the gap is wider than two word heights: a label
// and its amount far to the right become two blocks, as a PDF's text layer mostly has them.
QList<PdfBlok> blokken(std::vector<Woord> woorden, int pagina, double pt_per_px) {
    std::sort(woorden.begin(), woorden.end(),
              [](const Woord& a, const Woord& b) { return a.t + a.b < b.t + b.b; });
    struct Rij {
        double midden, hoogte;
        std::vector<Woord> woorden;
    };
    std::vector<Rij> rijen;
    for (Woord& w : woorden) {
        const double m = (w.t + w.b) / 2.0, hoogte = std::max(1, w.b - w.t);
        Rij* thuis = nullptr;
        for (auto it = rijen.rbegin(); it != rijen.rend() && it->midden > m - 3 * hoogte; ++it)
            if (std::abs(it->midden - m) < 0.5 * std::max(it->hoogte, hoogte)) {
                thuis = &*it;
                break;
            }
        if (!thuis) {
            rijen.push_back({m, hoogte, {}});
            thuis = &rijen.back();
        }
        thuis->woorden.push_back(std::move(w));
    }
    QList<PdfBlok> out;
    for (Rij& rij : rijen) {
        std::sort(rij.woorden.begin(), rij.woorden.end(),
                  [](const Woord& a, const Woord& b) { return a.l < b.l; });
        std::vector<int> hoogtes;
        for (const Woord& w : rij.woorden)
            hoogtes.push_back(w.b - w.t);
        std::nth_element(hoogtes.begin(), hoogtes.begin() + hoogtes.size() / 2, hoogtes.end());
        const int gat = 2 * std::max(1, hoogtes[hoogtes.size() / 2]);
        QString tekst;
        int l = 0, t = 0, rechts = 0;
        auto sluit = [&] {
            if (!tekst.isEmpty()) out.append({pagina, l * pt_per_px, t * pt_per_px, tekst});
            tekst.clear();
        };
        for (const Woord& w : rij.woorden) {
            if (!tekst.isEmpty() && w.l - rechts > gat) sluit();
            if (tekst.isEmpty()) {
                l = w.l;
                t = w.t;
            } else {
                tekst += QLatin1Char(' ');
                t = std::min(t, w.t);
            }
            tekst += w.tekst;
            rechts = w.r;
        }
        sluit();
    }
    return out;
}

bool heeft_teken(const QString& s) {
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// The band of `hoogte` rows with the most ink: where a quick reading can tell upright from upside down.
int inktste_band(Pix* grey, int hoogte) {
    PixP bin = eigen(pixThresholdToBinary(grey, 160));
    if (!bin) return 0;
    Numa* rows = pixCountPixelsByRow(bin.get(), nullptr);
    if (!rows) return 0;
    const int n = numaGetCount(rows);
    std::vector<double> prefix(size_t(n) + 1, 0);
    for (int i = 0; i < n; ++i) {
        l_float32 v = 0;
        numaGetFValue(rows, i, &v);
        prefix[size_t(i) + 1] = prefix[size_t(i)] + v;
    }
    numaDestroy(&rows);
    int best = 0;
    double most = -1;
    for (int y = 0; y + hoogte <= n; y += 8)
        if (prefix[size_t(y + hoogte)] - prefix[size_t(y)] > most) {
            most = prefix[size_t(y + hoogte)] - prefix[size_t(y)];
            best = y;
        }
    return best;
}

} // namespace

// ---- the engines ----

struct OcrLezer::Motor {
    tesseract::TessBaseAPI tekst;
    tesseract::TessBaseAPI osd;
    bool tekst_klaar = false, osd_klaar = false;

    bool start() {
        // Tesseract asks OpenMP for ten threads in places; on a machine with few cores, or busy ones,
        // they wait on each other and a page takes several times as long. One thread per reading: these
        // settings hold for the calling thread, which is the one that reads.
        omp_set_dynamic(1);
        omp_set_num_threads(1);
        if (!tekst_klaar) {
            tekst.SetVariable("debug_file", "/dev/null");
            if (tekst.Init(nullptr, "nld+eng", tesseract::OEM_LSTM_ONLY) != 0) return false;
            // Sauvola's local threshold copes with the uneven light of photos and grey scans.
            tekst.SetVariable("thresholding_method", "2");
            tekst_klaar = true;
        }
        if (!osd_klaar) {
            osd.SetVariable("debug_file", "/dev/null");
            // Without orientation data the pages are read as they stand.
            osd_klaar = osd.Init(nullptr, "osd", tesseract::OEM_TESSERACT_ONLY) == 0;
            if (osd_klaar) osd.SetPageSegMode(tesseract::PSM_OSD_ONLY);
        }
        return true;
    }

    // The clockwise turn in quarter turns that makes the page upright, by the orientation detection;
    // 0 when it cannot tell.
    int kwartslagen(Pix* grey, int dpi) {
        if (!osd_klaar) return 0;
        // Half the resolution is plenty to see which way the lines run, at a quarter of the work.
        PixP klein = eigen(pixScale(grey, 0.5f, 0.5f));
        if (!klein) return 0;
        osd.SetImage(klein.get());
        osd.SetSourceResolution(dpi / 2);
        int graden = 0;
        float zeker = 0;
        const bool ok = osd.DetectOrientationScript(&graden, &zeker, nullptr, nullptr);
        osd.Clear();
        if (!ok || zeker < 1.0f) return 0;
        return (4 - (graden / 90) % 4) % 4;
    }

    // Mean word confidence of a quick reading of the band at half resolution.
    int zekerheid(Pix* band, int dpi) {
        tekst.SetPageSegMode(tesseract::PSM_SPARSE_TEXT);
        tekst.SetImage(band);
        tekst.SetSourceResolution(dpi);
        int c = tekst.Recognize(nullptr) == 0 ? tekst.MeanTextConf() : 0;
        tekst.Clear();
        return c;
    }
};

OcrLezer::OcrLezer(OcrGrenzen grenzen, OcrVoortgang* voortgang) : grenzen_(grenzen), voortgang_(voortgang) {
    // Leptonica writes its complaints about unreadable pictures to stderr; they come back as a sentence.
    static const bool stil_gezet = (setMsgSeverity(L_SEVERITY_NONE), true);
    (void)stil_gezet;
}

namespace {

struct Monitor {
    OcrVoortgang* voortgang;
    int pagina, paginas;
    int van, tot; // the share of the page this stage covers, in percent

    void meld(int procent) const {
        if (voortgang && voortgang->gemeld) voortgang->gemeld(pagina, paginas, procent);
    }
    bool geannuleerd() const { return voortgang && voortgang->annuleren.load(); }

    static bool cancel(void* self, int) { return static_cast<Monitor*>(self)->geannuleerd(); }
    static bool progress(tesseract::ETEXT_DESC* d, int, int, int, int) {
        const auto* m = static_cast<Monitor*>(d->cancel_this);
        m->meld(m->van + (m->tot - m->van) * std::clamp<int>(d->progress, 0, 100) / 100);
        return true;
    }
};

QString seconden(int ms) {
    const int n = std::max(1, (ms + 999) / 1000);
    return n == 1 ? QStringLiteral("1 seconde") : QStringLiteral("%1 seconden").arg(n);
}

} // namespace

namespace {

// One page: upright, straight, read. Fills `blokken` and the page height, or says why not.
struct PaginaLezing {
    QList<PdfBlok> blokken;
    double hoogte = 0;
    int draai = 0;
    double scheef = 0;
    bool geannuleerd = false;
    QString fout;
};

// `pagina` is the page's number in its document (from 0); the progress counts `volgnummer` (from 1) of the
// `paginas` pages being read.
PaginaLezing lees_pagina(OcrLezer::Motor& motor, PixP grey, int dpi, double pt_per_px, int pagina,
                         int volgnummer, int paginas, const OcrGrenzen& grenzen, OcrVoortgang* voortgang) {
    PaginaLezing out;
    QElapsedTimer klok;
    klok.start();
    Monitor mon{voortgang, volgnummer, paginas, 0, 15};
    mon.meld(0);
    const auto te_laat = [&] {
        out.fout = QStringLiteral("Pagina %1 kon niet binnen %2 worden gelezen.")
                       .arg(pagina + 1)
                       .arg(seconden(grenzen.ms_per_pagina));
    };

    int q = motor.kwartslagen(grey.get(), dpi);
    if (q != 0) {
        // The detection now and then turns a sparse page upside down: a quick reading of the inkiest
        // band, as proposed and turned half round, says which way up reads better.
        PixP gedraaid = eigen(pixRotateOrth(grey.get(), q));
        if (gedraaid) {
            const int h = std::min(pixGetHeight(gedraaid.get()), std::max(64, dpi));
            const int y = inktste_band(gedraaid.get(), h);
            Box* box = boxCreate(0, y, pixGetWidth(gedraaid.get()), h);
            PixP band = eigen(pixClipRectangle(gedraaid.get(), box, nullptr));
            boxDestroy(&box);
            PixP klein = band ? eigen(pixScale(band.get(), 0.5f, 0.5f)) : nullptr;
            PixP om = klein ? eigen(pixRotate180(nullptr, klein.get())) : nullptr;
            if (klein && om && motor.zekerheid(om.get(), dpi / 2) > motor.zekerheid(klein.get(), dpi / 2) + 5)
                q = (q + 2) % 4;
        }
    }
    if (mon.geannuleerd()) {
        out.geannuleerd = true;
        return out;
    }
    if (q != 0) grey = eigen(pixRotateOrth(grey.get(), q));
    out.draai = q * 90;
    if (!grey) {
        out.fout = QStringLiteral("Pagina %1 kon niet worden gelezen.").arg(pagina + 1);
        return out;
    }

    l_float32 hoek = 0, zeker = 0;
    if (PixP recht = eigen(pixFindSkewAndDeskew(grey.get(), 2, &hoek, &zeker))) {
        grey = std::move(recht);
        out.scheef = zeker > 0 ? hoek : 0;
    }
    mon.meld(15);
    if (mon.geannuleerd()) {
        out.geannuleerd = true;
        return out;
    }
    const qint64 over = grenzen.ms_per_pagina - klok.elapsed();
    if (over <= 0) {
        te_laat();
        return out;
    }

    tesseract::TessBaseAPI& api = motor.tekst;
    // Sparse text finds the scattered fields of an invoice that the page layout analysis merges or
    // drops.
    api.SetPageSegMode(tesseract::PSM_SPARSE_TEXT);
    api.SetImage(grey.get());
    api.SetSourceResolution(dpi);
    Monitor rec{voortgang, volgnummer, paginas, 15, 100};
    tesseract::ETEXT_DESC desc;
    desc.cancel = &Monitor::cancel;
    desc.cancel_this = &rec;
    desc.progress_callback2 = &Monitor::progress;
    desc.set_deadline_msecs(int32_t(over));
    const int rc = api.Recognize(&desc);
    if (rec.geannuleerd()) {
        api.Clear();
        out.geannuleerd = true;
        return out;
    }
    if (desc.deadline_exceeded() || klok.elapsed() > grenzen.ms_per_pagina) {
        api.Clear();
        te_laat();
        return out;
    }
    std::vector<Woord> woorden;
    if (rc == 0) {
        std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
        for (bool more = bool(it); more; more = it->Next(tesseract::RIL_WORD)) {
            if (it->Empty(tesseract::RIL_WORD)) continue;
            const std::unique_ptr<char[]> tekst(it->GetUTF8Text(tesseract::RIL_WORD));
            if (!tekst) continue;
            const QString s = QString::fromUtf8(tekst.get()).trimmed();
            // Specks and rules come out as lone marks of little confidence.
            if (s.isEmpty() || (!heeft_teken(s) && it->Confidence(tesseract::RIL_WORD) < 60)) continue;
            Woord w{};
            it->BoundingBox(tesseract::RIL_WORD, &w.l, &w.t, &w.r, &w.b);
            w.tekst = s;
            woorden.push_back(std::move(w));
        }
    }
    api.Clear();
    out.blokken = blokken(std::move(woorden), pagina, pt_per_px);
    out.hoogte = pixGetHeight(grey.get()) * pt_per_px;
    rec.meld(100);
    return out;
}

const QString START_FOUT = QStringLiteral(
    "De tekstherkenning (OCR) kon niet starten: de taalgegevens voor Nederlands en Engels ontbreken.");
} // namespace

OcrUitkomst OcrLezer::lees_pdf(const QByteArray& pdf, const QList<int>& paginas) {
    OcrUitkomst out;
    if (paginas.size() > grenzen_.paginas) {
        out.fout = QStringLiteral("Deze PDF heeft %1 pagina's zonder tekst; met OCR worden er hoogstens %2 "
                                  "gelezen.")
                       .arg(paginas.size())
                       .arg(grenzen_.paginas);
        return out;
    }
    const Mupdf doc(pdf);
    const int n = doc.pages();
    if (n < 0) {
        out.fout = QStringLiteral("De PDF kan niet worden gelezen.");
        return out;
    }
    Motor motor;
    if (!motor.start()) {
        out.fout = START_FOUT;
        return out;
    }
    PdfTekst tekst;
    for (int i = 0; i < paginas.size(); ++i) {
        if (voortgang_ && voortgang_->annuleren.load()) {
            out.geannuleerd = true;
            return out;
        }
        const int p = paginas[i];
        float dpi = float(grenzen_.dpi);
        PixP grey = p >= 0 && p < n ? doc.render_pix(p, &dpi, grenzen_.werk_pixels) : nullptr;
        if (!grey) {
            out.fout = QStringLiteral("Pagina %1 kon niet worden gelezen.").arg(p + 1);
            return out;
        }
        if (dpi < 100) {
            out.fout = QStringLiteral("Pagina %1 is te groot om met OCR te lezen.").arg(p + 1);
            return out;
        }
        const int r = int(std::lround(dpi));
        PaginaLezing l = lees_pagina(motor, std::move(grey), r, 72.0 / dpi, p, i + 1, int(paginas.size()),
                                     grenzen_, voortgang_);
        if (l.geannuleerd || !l.fout.isEmpty()) {
            out.geannuleerd = l.geannuleerd;
            out.fout = l.fout;
            return out;
        }
        draai_ = l.draai;
        scheef_ = l.scheef;
        tekst.blokken += l.blokken;
        tekst.pagina_hoogte = l.hoogte;
    }
    out.paginas = int(paginas.size());
    out.tekst = std::move(tekst);
    return out;
}

OcrUitkomst OcrLezer::lees_afbeelding(const QByteArray& data) {
    OcrUitkomst out;
    const QString onleesbaar = QStringLiteral("De afbeelding kan niet worden gelezen.");
    const auto* bytes = reinterpret_cast<const l_uint8*>(data.constData());
    const QString te_groot = QStringLiteral("De afbeelding is te groot om te lezen (meer dan %1 megapixel).")
                                 .arg(grenzen_.pixels / 1'000'000);
    PixP grey;
    if (is_heic(data)) {
        bool groot = false;
        grey = lees_heic(data, grenzen_.pixels, &groot);
        if (!grey) {
            out.fout = groot ? te_groot : onleesbaar;
            return out;
        }
        return lees_grijs(grey.release());
    }
    l_int32 formaat = 0, w = 0, h = 0, bps = 0, spp = 0, cmap = 0;
    if (data.isEmpty() ||
        pixReadHeaderMem(bytes, size_t(data.size()), &formaat, &w, &h, &bps, &spp, &cmap) != 0 || w <= 0 ||
        h <= 0) {
        out.fout = onleesbaar;
        return out;
    }
    if (qint64(w) * h > grenzen_.pixels) {
        out.fout = te_groot;
        return out;
    }
    PixP pix;
    if (formaat == IFF_JFIF_JPEG) {
        // A large photo is decoded at a half, quarter or eighth of its size straight away.
        int deel = 1;
        while (deel < 8 && qint64(w / deel) * (h / deel) > grenzen_.werk_pixels)
            deel *= 2;
        l_int32 waarschuwingen = 0;
        pix = eigen(pixReadMemJpeg(bytes, size_t(data.size()), 0, deel, &waarschuwingen, 0));
    } else {
        pix = eigen(pixReadMem(bytes, size_t(data.size())));
    }
    if (pix && pixGetSpp(pix.get()) == 4) pix = eigen(pixAlphaBlendUniform(pix.get(), 0xffffff00));
    grey = pix ? eigen(pixConvertTo8(pix.get(), 0)) : nullptr;
    pix.reset();
    if (!grey) {
        out.fout = onleesbaar;
        return out;
    }
    return lees_grijs(grey.release());
}

OcrUitkomst OcrLezer::lees_grijs(Pix* grijs) {
    OcrUitkomst out;
    PixP grey(grijs);
    const qint64 px = qint64(pixGetWidth(grey.get())) * pixGetHeight(grey.get());
    if (px > grenzen_.werk_pixels) {
        const float f = float(std::sqrt(double(grenzen_.werk_pixels) / double(px)));
        grey = eigen(pixScale(grey.get(), f, f));
        if (!grey) {
            out.fout = QStringLiteral("De afbeelding kan niet worden gelezen.");
            return out;
        }
    }
    Motor motor;
    if (!motor.start()) {
        out.fout = START_FOUT;
        return out;
    }
    // The picture stands for a page as wide as A4; its resolution follows from that.
    const int breedte = pixGetWidth(grey.get());
    const int dpi = std::clamp(int(std::lround(breedte / (A4_BREEDTE_PT / 72.0))), 70, 600);
    PaginaLezing l =
        lees_pagina(motor, std::move(grey), dpi, A4_BREEDTE_PT / breedte, 0, 1, 1, grenzen_, voortgang_);
    if (l.geannuleerd || !l.fout.isEmpty()) {
        out.geannuleerd = l.geannuleerd;
        out.fout = l.fout;
        return out;
    }
    draai_ = l.draai;
    scheef_ = l.scheef;
    out.paginas = 1;
    out.tekst = PdfTekst{l.blokken, l.hoogte};
    return out;
}

QList<int> paginas_zonder_tekst(const PdfTekst& tekst, int paginas) {
    std::vector<int> tekens(size_t(std::max(0, paginas)), 0);
    for (const PdfBlok& b : tekst.blokken)
        if (b.pagina >= 0 && b.pagina < paginas)
            tekens[size_t(b.pagina)] += int(
                std::count_if(b.tekst.begin(), b.tekst.end(), [](QChar c) { return c.isLetterOrNumber(); }));
    QList<int> out;
    for (int p = 0; p < paginas; ++p)
        if (tekens[size_t(p)] < MIN_TEKENS) out << p;
    return out;
}

int pdf_pagina_aantal(const QByteArray& pdf) {
    return Mupdf(pdf).pages();
}

bool is_afbeelding_pad(const QString& pad) {
    static const QStringList soorten{"jpg", "jpeg", "png", "tif", "tiff", "heic", "heif"};
    return soorten.contains(QFileInfo(pad).suffix().toLower());
}
