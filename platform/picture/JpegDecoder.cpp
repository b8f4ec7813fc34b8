#include "platform/picture/JpegDecoder.h"

#include "platform/picture/PictureError.h"
#include "platform/picture/PixelBudget.h"

// jpeglib.h needs size_t and FILE declared before it.
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <string>

#include <jerror.h>
#include <jpeglib.h>

namespace picture {

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return. We leave the
// library with longjmp back to the setjmp in decodeInto. The frames it unwinds, decodeInto's
// own and readRows' (and libjpeg's), hold only pointers and plain numbers; the image lives in
// the caller's DecodeJob. So no destructor is skipped.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf exitPoint;
};

struct DecodeJob {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    QSize shownSize;
    QImage image;
    int errorCode = 0;            // libjpeg's message code when it gave up
    bool overBudget = false;      // the header claims more than kPixelBudget pixels
    JDIMENSION claimedWidth = 0;  // the header's size, when over budget
    JDIMENSION claimedHeight = 0;
};

[[noreturn]] void exitOnError(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    std::longjmp(manager->exitPoint, 1);
}

// The warnings after which every pixel was still decoded from the file's data (see the header
// for why each is harmless). Every other warning means part of the picture is lost or guessed.
bool isHarmlessWarning(int code) {
    switch (code) {
        case JWRN_EXTRANEOUS_DATA:
        case JWRN_NOT_SEQUENTIAL:
        case JWRN_ADOBE_XFORM:
        case JWRN_JFIF_MAJOR:
        case JWRN_BOGUS_ICC:
            return true;
        default:
            return false;
    }
}

// Level -1 is a warning, higher levels are trace messages. libjpeg would carry on after a
// warning, padding what is missing with grey; we stop at the first that means lost data.
void emitMessage(j_common_ptr info, int level) {
    if (level >= 0) return;
    if (!isHarmlessWarning(info->err->msg_code)) exitOnError(info);
    info->err->num_warnings++;
}

// Adobe's CMYK JPEGs store the inks inverted, which is what nearly every CMYK file is.
void convertCmykRow(const JSAMPLE* cmyk, uchar* rgb, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        const int k = inverted ? cmyk[3] : 255 - cmyk[3];
        for (int channel = 0; channel < 3; ++channel) {
            const int ink = inverted ? cmyk[channel] : 255 - cmyk[channel];
            rgb[channel] = static_cast<uchar>(ink * k / 255);
        }
    }
}

void readRows(jpeg_decompress_struct* info, DecodeJob* job, JSAMPARRAY cmykRow) {
    while (info->output_scanline < info->output_height) {
        uchar* target = job->image.scanLine(static_cast<int>(info->output_scanline));
        if (cmykRow == nullptr) {
            JSAMPROW row = target;
            jpeg_read_scanlines(info, &row, 1);
        } else {
            jpeg_read_scanlines(info, cmykRow, 1);
            convertCmykRow(cmykRow[0], target, info->output_width, info->saw_Adobe_marker);
        }
    }
}

// The smallest scale N/8 whose output covers `shownSize` in both directions; 8/8 (full size)
// when none smaller does or no size is given. jpeg_calc_output_dimensions allocates nothing.
void chooseScale(jpeg_decompress_struct* info, QSize shownSize) {
    if (shownSize.isEmpty()) return;
    const auto wide = static_cast<JDIMENSION>(shownSize.width());
    const auto high = static_cast<JDIMENSION>(shownSize.height());
    info->scale_denom = 8;
    for (unsigned int eighths = 1; eighths <= 8; ++eighths) {
        info->scale_num = eighths;
        jpeg_calc_output_dimensions(info);
        if (info->output_width >= wide && info->output_height >= high) return;
    }
}

// Returns false with job->errorCode set when libjpeg gave up, or job->overBudget set when the
// header claims too many pixels (checked before jpeg_start_decompress allocates the buffers).
bool decodeInto(DecodeJob* job, jpeg_decompress_struct* info, ErrorManager* errors) {
    info->err = jpeg_std_error(&errors->base);
    errors->base.error_exit = exitOnError;
    errors->base.emit_message = emitMessage;
    if (setjmp(errors->exitPoint) != 0) {
        job->errorCode = errors->base.msg_code;
        jpeg_destroy_decompress(info);
        return false;
    }
    jpeg_create_decompress(info);
    jpeg_mem_src(info, job->data, static_cast<unsigned long>(job->size));
    jpeg_read_header(info, TRUE);
    if (std::uint64_t{info->image_width} * info->image_height > kPixelBudget) {
        job->overBudget = true;
        job->claimedWidth = info->image_width;
        job->claimedHeight = info->image_height;
        jpeg_destroy_decompress(info);
        return false;
    }
    const bool cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
    info->out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    chooseScale(info, job->shownSize);
    jpeg_start_decompress(info);

    job->image = QImage(static_cast<int>(info->output_width), static_cast<int>(info->output_height),
                        QImage::Format_RGB888);
    if (job->image.isNull()) ERREXIT(info, JERR_OUT_OF_MEMORY);  // too big to hold
    JSAMPARRAY cmykRow = cmyk ? (*info->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(info),
                                                           JPOOL_IMAGE, info->output_width * 4, 1)
                              : nullptr;
    readRows(info, job, cmykRow);
    jpeg_finish_decompress(info);
    jpeg_destroy_decompress(info);
    return true;
}

}  // namespace

QImage decodeJpeg(const unsigned char* data, std::size_t size, QSize shownSize) {
    DecodeJob job;
    job.data = data;
    job.size = size;
    job.shownSize = shownSize;
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    if (!decodeInto(&job, &info, &errors)) {
        if (job.overBudget) checkPixelBudget(job.claimedWidth, job.claimedHeight);
        throw PictureError("JPEG error #" + std::to_string(job.errorCode));
    }
    return std::move(job.image);
}

}  // namespace picture
