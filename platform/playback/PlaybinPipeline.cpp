/*
 * Plays one media file through a GStreamer playbin. The constructor wires the sinks, callbacks and
 * bus handler while the pipeline is still stopped; preroll() then brings it to paused and reads
 * the video size, after which start(), pause() and the seeks apply. Two paths lead back from
 * GStreamer: samples from the appsink go through onNewSample() to the frame callback, and bus
 * messages go to handleMessage(), which updates m_prerolled, m_error and m_atEnd. preroll() sleeps
 * on m_prerollChanged until one of the first two is set, and rewindIfAtEnd() acts on the last.
 */
#include "platform/playback/PlaybinPipeline.h"

#include "platform/playback/PlaybackError.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <mutex>

namespace playback {

namespace {

GstElement* makeElement(const char* factory) {
    GstElement* element = gst_element_factory_make(factory, nullptr);
    if (element == nullptr)
        throw PlaybackError(std::string("Elemento do GStreamer não encontrado: ") + factory);
    return element;
}

std::string fileUri(const std::string& filePath) {
    GError* error = nullptr;
    gchar* uri = gst_filename_to_uri(filePath.c_str(), &error);
    std::string text = uri ? uri : "";
    const std::string message = error && error->message ? error->message : kUnknownPlaybackError;
    g_free(uri);
    g_clear_error(&error);
    if (text.empty()) throw PlaybackError(message);
    return text;
}

// A deep copy of one RGBx sample, so the frame outlives GStreamer's buffer.
QImage imageOfSample(GstSample* sample) {
    GstVideoInfo info;
    if (!gst_video_info_from_caps(&info, gst_sample_get_caps(sample))) return {};
    GstVideoFrame frame;
    if (!gst_video_frame_map(&frame, &info, gst_sample_get_buffer(sample), GST_MAP_READ)) return {};
    // The view borrows the mapped plane with GStreamer's own stride, which may exceed 4 * width;
    // the copy must be made before the unmap.
    const QImage view(static_cast<const uchar*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0)),
                      GST_VIDEO_FRAME_WIDTH(&frame), GST_VIDEO_FRAME_HEIGHT(&frame),
                      GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0), QImage::Format_RGBX8888);
    QImage copy = view.copy();
    gst_video_frame_unmap(&frame);
    return copy;
}

// Runs on a streaming thread. A null sample (end of stream or a stopped sink) and a frame that
// cannot be converted are passed over with GST_FLOW_OK, so neither stops the stream.
GstFlowReturn onNewSample(GstAppSink* sink, gpointer data) {
    GstSample* sample = gst_app_sink_pull_sample(sink);
    if (sample == nullptr) return GST_FLOW_OK;
    const auto& callbacks = *static_cast<Pipeline::Callbacks*>(data);
    // Without a frame callback the sample is only taken, so the sink keeps the clock.
    QImage image = callbacks.frame ? imageOfSample(sample) : QImage();
    // Given back before the callback, so a slow receiver does not hold on to a decoder's buffer.
    gst_sample_unref(sample);
    if (!image.isNull()) callbacks.frame(image);
    return GST_FLOW_OK;
}

std::string errorText(GstMessage* message) {
    GError* error = nullptr;
    gchar* debug = nullptr;
    gst_message_parse_error(message, &error, &debug);
    std::string text = error && error->message ? error->message : "";
    g_clear_error(&error);
    g_free(debug);
    return text;
}

}  // namespace

void PlaybinPipeline::initGStreamer() {
    static std::once_flag once;
    // Kept for later calls: call_once does not run the start again, so each further call throws
    // the same text.
    static std::string failure;
    std::call_once(once, [] {
        GError* error = nullptr;
        if (!gst_init_check(nullptr, nullptr, &error))
            failure = error && error->message ? error->message : "GStreamer não iniciou";
        g_clear_error(&error);
    });
    if (!failure.empty()) throw PlaybackError(failure);
}

void PlaybinPipeline::preloadPlugins() {
    initGStreamer();
    // Some GStreamer releases have conversion and scaling in one plugin, others in two, so both
    // spellings are listed; a name that is not found gives null and is skipped.
    for (const char* name : {"coreelements", "playback", "typefindfunctions", "app", "asf", "libav",
                             "audioconvert", "audioresample", "volume", "autodetect",
                             "videoconvertscale", "videoconvert", "videoscale"}) {
        if (GstPlugin* plugin = gst_plugin_load_by_name(name)) gst_object_unref(plugin);
    }
}

PlaybinPipeline::PlaybinPipeline(const std::string& filePath, bool fakeAudio, Callbacks callbacks)
    : m_callbacks(std::move(callbacks)) {
    initGStreamer();
    const std::string uri = fileUri(filePath);
    m_playbin = makeElement("playbin");
    // From here on the destructor must run on failure, so the elements are made one by one
    // and handed to the playbin, which owns them after that.
    try {
        GstElement* audioSink = makeElement(fakeAudio ? "fakesink" : "autoaudiosink");
        // A fakesink does not follow the clock by default and would swallow the audio as fast as
        // it is decoded.
        if (fakeAudio) g_object_set(audioSink, "sync", TRUE, nullptr);
        g_object_set(m_playbin, "audio-sink", audioSink, nullptr);
        m_videoSink = makeElement("appsink");
    } catch (...) {
        // Also frees the audio sink if it was already handed over. The destructor does not run for
        // a constructor that throws.
        gst_object_unref(m_playbin);
        throw;
    }
    GstCaps* caps = gst_caps_from_string("video/x-raw,format=RGBx,pixel-aspect-ratio=1/1");
    // Square pixels let the frame's width and height serve directly as the display size. Without
    // enable-last-sample the sink does not retain the latest buffer.
    g_object_set(m_videoSink, "caps", caps, "sync", TRUE, "enable-last-sample", FALSE, nullptr);
    gst_caps_unref(caps);
    GstAppSinkCallbacks sinkCallbacks{};
    sinkCallbacks.new_sample = onNewSample;
    // The sink copies the callback table but keeps the pointer to m_callbacks, so that member must
    // stay in place for as long as the sink can deliver samples.
    gst_app_sink_set_callbacks(GST_APP_SINK(m_videoSink), &sinkCallbacks, &m_callbacks, nullptr);
    g_object_set(m_playbin, "video-sink", m_videoSink, "uri", uri.c_str(), nullptr);

    m_bus = gst_element_get_bus(m_playbin);
    gst_bus_set_sync_handler(
        m_bus, reinterpret_cast<GstBusSyncHandler>(&PlaybinPipeline::onBusMessage), this, nullptr);
}

PlaybinPipeline::~PlaybinPipeline() {
    gst_element_set_state(m_playbin, GST_STATE_NULL);
    // The handler holds `this`, so it is removed before the members go, in case the bus outlives
    // this object.
    gst_bus_set_sync_handler(m_bus, nullptr, nullptr, nullptr);
    gst_object_unref(m_bus);
    gst_object_unref(m_playbin);
}

int PlaybinPipeline::onBusMessage(GstBus*, GstMessage* message, void* self) {
    static_cast<PlaybinPipeline*>(self)->handleMessage(message);
    return GST_BUS_DROP;
}

void PlaybinPipeline::handleMessage(GstMessage* message) {
    switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_ASYNC_DONE:
            // Only the playbin's own message says that the whole pipeline is ready.
            if (GST_MESSAGE_SRC(message) == GST_OBJECT(m_playbin)) {
                std::lock_guard lock(m_mutex);
                m_prerolled = true;
                m_prerollChanged.notify_all();
            }
            break;
        case GST_MESSAGE_EOS:
            // Set before the callback, so whoever it wakes already finds the flag for
            // rewindIfAtEnd().
            m_atEnd = true;
            if (m_callbacks.endOfStream) m_callbacks.endOfStream();
            break;
        case GST_MESSAGE_ERROR: {
            const std::string text = errorText(message);
            bool duringPlay = false;
            {
                std::lock_guard lock(m_mutex);
                // Decides who reports the error: before the preroll is done, preroll() throws it;
                // afterwards the playError callback gets it. The callback runs after the lock is
                // released.
                duringPlay = m_prerolled;
                if (!m_error) m_error = text;
                m_prerollChanged.notify_all();
            }
            if (duringPlay && m_callbacks.playError) m_callbacks.playError(text);
            break;
        }
        default:
            break;
    }
}

void PlaybinPipeline::preroll(std::chrono::milliseconds timeout) {
    // Called without m_mutex, because the bus handler may run inside this call on the same thread
    // and takes that mutex itself.
    const GstStateChangeReturn change = gst_element_set_state(m_playbin, GST_STATE_PAUSED);
    std::unique_lock lock(m_mutex);
    // With these results the change is already complete, so no ASYNC_DONE need be awaited.
    if (change == GST_STATE_CHANGE_SUCCESS || change == GST_STATE_CHANGE_NO_PREROLL)
        m_prerolled = true;
    // A failure is often only posted on the bus while the change goes on asynchronously, so
    // the bus handler's word is awaited rather than the state change's.
    const bool settled = change == GST_STATE_CHANGE_FAILURE ||
                         m_prerollChanged.wait_for(
                             lock, timeout, [this] { return m_prerolled || m_error.has_value(); });
    // Tested first, since the bus error says more than the bare state change result or a timeout.
    if (m_error) throw PlaybackError(m_error->empty() ? kUnknownPlaybackError : *m_error);
    if (change == GST_STATE_CHANGE_FAILURE) throw PlaybackError(kUnknownPlaybackError);
    if (!settled) throw PlaybackError("O arquivo de mídia não ficou pronto a tempo");
    lock.unlock();
    readVideoSize();
}

// Needs a prerolled pipeline: the sink pad has current caps only once the format is negotiated.
// Without a video stream m_videoSize stays empty and hasVideo() is false.
void PlaybinPipeline::readVideoSize() {
    gint videoStreams = 0;
    g_object_get(m_playbin, "n-video", &videoStreams, nullptr);
    if (videoStreams <= 0) return;
    GstPad* pad = gst_element_get_static_pad(m_videoSink, "sink");
    GstCaps* caps = pad ? gst_pad_get_current_caps(pad) : nullptr;
    GstVideoInfo info;
    if (caps && gst_video_info_from_caps(&info, caps))
        m_videoSize = QSize(GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info));
    if (caps) gst_caps_unref(caps);
    if (pad) gst_object_unref(pad);
}

// A flushing seek returns once the flush has gone through the pipeline and the streaming
// threads run again from the new position; an end of the old run, if any, has been posted
// (and seen by the bus handler) by then, so the end flag can be cleared after it.
void PlaybinPipeline::seekTo(std::chrono::milliseconds position, int flags) {
    m_soughtPosition = position;
    // GStreamer counts in nanoseconds: 1500 ms becomes 1500000000.
    gst_element_seek_simple(m_playbin, GST_FORMAT_TIME,
                            static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | flags),
                            static_cast<gint64>(position.count()) * GST_MSECOND);
    m_atEnd = false;
}

void PlaybinPipeline::rewindIfAtEnd() {
    if (m_atEnd) seekTo(std::chrono::milliseconds(0), GST_SEEK_FLAG_KEY_UNIT);
}

void PlaybinPipeline::pauseAt(std::chrono::milliseconds position) {
    // Paused before the seek, so that a running pipeline does not play on from the new position.
    gst_element_set_state(m_playbin, GST_STATE_PAUSED);
    seekTo(position, GST_SEEK_FLAG_ACCURATE);
}

void PlaybinPipeline::start() { gst_element_set_state(m_playbin, GST_STATE_PLAYING); }

void PlaybinPipeline::pause(std::chrono::milliseconds timeout) {
    gst_element_set_state(m_playbin, GST_STATE_PAUSED);
    // Waits for the change to settle, for at most `timeout`; the result is ignored, so running out
    // of time goes unreported.
    gst_element_get_state(m_playbin, nullptr, nullptr,
                          static_cast<GstClockTime>(timeout.count()) * GST_MSECOND);
}

std::chrono::milliseconds PlaybinPipeline::position() const {
    gint64 position = 0;
    // The sinks cannot answer while a flushing seek prerolls.
    if (!gst_element_query_position(m_playbin, GST_FORMAT_TIME, &position) || position < 0)
        return m_soughtPosition;
    return std::chrono::milliseconds(position / GST_MSECOND);
}

}  // namespace playback
