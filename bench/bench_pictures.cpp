// Time and memory of loading pictures as the window does: a 24-megapixel photograph shown as a
// poster (325 x 457) and as the background (841 x 689), beside the reference of decoding it
// whole at full size, which is what showing it cost before pictures were decoded at the scale
// they are shown. `peak_bytes` is the most heap the load held at once (AllocationCounter.h),
// besides the file's own bytes. The refused headers show what a tiny hostile file costs.

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include <cstdint>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "bench/AllocationCounter.h"
#include "platform/picture/JpegDecoder.h"
#include "platform/picture/PictureError.h"
#include "platform/picture/PictureLoader.h"

namespace {

// A photograph-like 6000 x 4000 picture: gradients under a fine texture, so that it does not
// compress to nothing as a flat colour would (about 7 MB at quality 90).
std::vector<unsigned char> photograph(bool progressive) {
    constexpr int kWidth = 6000;
    constexpr int kHeight = 4000;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = kWidth;
    info.image_height = kHeight;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(kWidth * 3);
    std::uint32_t noise = 12345;
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < kWidth; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int grain = static_cast<int>(noise >> 28);
            row[x * 3] = static_cast<unsigned char>((x * 255 / kWidth + grain) & 0xFF);
            row[x * 3 + 1] = static_cast<unsigned char>((y * 255 / kHeight + grain) & 0xFF);
            row[x * 3 + 2] = static_cast<unsigned char>(((x + y) / 40 + grain) & 0xFF);
        }
        JSAMPROW rowPointer = row.data();
        jpeg_write_scanlines(&info, &rowPointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<unsigned char> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

const std::vector<unsigned char>& baselinePhotograph() {
    static const std::vector<unsigned char> bytes = photograph(false);
    return bytes;
}

const std::vector<unsigned char>& progressivePhotograph() {
    static const std::vector<unsigned char> bytes = photograph(true);
    return bytes;
}

// A 16 x 16 baseline or progressive JPEG whose frame header then claims 60000 x 60000.
std::vector<unsigned char> sixtyThousandSquare(bool progressive) {
    QImage small(16, 16, QImage::Format_RGB888);
    small.fill(Qt::red);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = 16;
    info.image_height = 16;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW rowPointer = small.scanLine(static_cast<int>(info.next_scanline));
        jpeg_write_scanlines(&info, &rowPointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<unsigned char> bytes(buffer, buffer + size);
    std::free(buffer);
    for (std::size_t at = 2; at + 9 < bytes.size(); at += 2 + (bytes[at + 2] << 8 | bytes[at + 3]))
        if (bytes[at + 1] == 0xC0 || bytes[at + 1] == 0xC2) {
            bytes[at + 5] = bytes[at + 7] = 60000 >> 8;
            bytes[at + 6] = bytes[at + 8] = 60000 & 0xFF;
            break;
        }
    return bytes;
}

void decodeAtSize(benchmark::State& state, const std::vector<unsigned char>& bytes, QSize shown) {
    std::size_t peak = 0;
    QSize decoded;
    for (auto _ : state) {
        bench::resetPeakAllocation();
        const QImage image = picture::decodeJpeg(bytes.data(), bytes.size(), shown);
        peak = std::max(peak, bench::peakAllocationSinceReset());
        decoded = image.size();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["peak_bytes"] = static_cast<double>(peak);
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
    state.counters["decoded_px"] = static_cast<double>(decoded.width()) * decoded.height();
}

void BM_PosterFromPhotograph24MP(benchmark::State& state) {
    decodeAtSize(state, baselinePhotograph(), QSize(325, 457));
}
BENCHMARK(BM_PosterFromPhotograph24MP)->Unit(benchmark::kMillisecond);

void BM_PosterFromProgressivePhotograph24MP(benchmark::State& state) {
    decodeAtSize(state, progressivePhotograph(), QSize(325, 457));
}
BENCHMARK(BM_PosterFromProgressivePhotograph24MP)->Unit(benchmark::kMillisecond);

void BM_BackgroundFromPhotograph24MP(benchmark::State& state) {
    decodeAtSize(state, baselinePhotograph(), QSize(841, 689));
}
BENCHMARK(BM_BackgroundFromPhotograph24MP)->Unit(benchmark::kMillisecond);

void BM_Reference_FullSizePhotograph24MP(benchmark::State& state) {
    decodeAtSize(state, baselinePhotograph(), QSize());
}
BENCHMARK(BM_Reference_FullSizePhotograph24MP)->Unit(benchmark::kMillisecond);

void refuse(benchmark::State& state, const char* extension,
            const std::vector<unsigned char>& bytes) {
    std::size_t peak = 0;
    for (auto _ : state) {
        bench::resetPeakAllocation();
        try {
            picture::decodePicture(extension, bytes.data(), bytes.size(), QSize(325, 457));
            state.SkipWithError("the picture was not refused");
        } catch (const picture::PictureError&) {
        }
        peak = std::max(peak, bench::peakAllocationSinceReset());
    }
    state.counters["peak_bytes"] = static_cast<double>(peak);
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}

void BM_RefusedJpegClaiming60000Square(benchmark::State& state) {
    refuse(state, "jpg", sixtyThousandSquare(state.range(0) != 0));
}
BENCHMARK(BM_RefusedJpegClaiming60000Square)->Arg(0)->Arg(1)->ArgName("progressive");

// A bitmap header claiming 8000 x 8000 (within the budget) with no pixels after it: Qt
// reserves the picture before it finds the data missing.
void BM_RefusedShortBitmapClaiming8000Square(benchmark::State& state) {
    std::vector<unsigned char> bytes(54, 0);
    const auto put = [&bytes](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, 54);
    put(10, 54);
    put(14, 40);
    put(18, 8000);
    put(22, 8000);
    put(26, 1 | 24 << 16);  // planes, bits per pixel
    refuse(state, "bmp", bytes);
}
BENCHMARK(BM_RefusedShortBitmapClaiming8000Square);

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    baselinePhotograph();
    progressivePhotograph();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
