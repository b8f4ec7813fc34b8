#include "platform/picture/JpegDecoder.h"

#include "platform/picture/PictureError.h"

// jpeglib.h needs size_t and FILE declared before it.
#include <csetjmp>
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
    QImage image;
    int errorCode = 0;
};

[[noreturn]] void exitOnError(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    std::longjmp(manager->exitPoint, 1);
}

// Warnings (level -1) about corrupt data are passed over as libjpeg intends, except a premature
// end of the file: libjpeg would pad the missing rows and carry on, showing a picture cut off
// with grey; we refuse the file instead, as a picture that is not all there is not valid.
void emitMessage(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) exitOnError(info);
    if (level < 0) info->err->num_warnings++;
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

// Returns false with job->errorCode set when libjpeg gave up.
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
    const bool cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
    info->out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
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

QImage decodeJpeg(const unsigned char* data, std::size_t size) {
    DecodeJob job;
    job.data = data;
    job.size = size;
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    if (!decodeInto(&job, &info, &errors))
        throw PictureError("JPEG error #" + std::to_string(job.errorCode));
    return std::move(job.image);
}

}  // namespace picture
