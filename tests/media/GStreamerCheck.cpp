/*
 * Looks up each needed element factory in GStreamer's registry and stops at the first one absent.
 */
#include "tests/media/GStreamerCheck.h"

#include <gst/gst.h>

namespace mediatests {

std::string missingGStreamerElement() {
    gst_init(nullptr, nullptr);
    for (const char* element :
         {"playbin", "appsink", "fakesink", "asfdemux", "avdec_wmav2", "avdec_wmv2"}) {
        GstElementFactory* factory = gst_element_factory_find(element);
        if (factory == nullptr) return element;
        // The find call returned a new reference.
        gst_object_unref(factory);
    }
    return "";
}

}  // namespace mediatests
