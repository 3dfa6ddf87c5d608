/*
 * Encodes interleaved float samples as an Ogg Vorbis file held in memory, with libvorbisenc for
 * the audio and libogg for the pages. Samples go into the analyser chunk by chunk, and the blocks
 * it yields become packets, the packets pages, and the pages bytes at the end of one string.
 * Settings the encoder refuses end in a std::runtime_error before any other state is set up.
 */
#include "vorbis_writer.h"

#include <vorbis/vorbisenc.h>

#include <stdexcept>

namespace velmor::synth {

namespace {
void append_page(std::string& out, const ogg_page& page) {
  out.append(reinterpret_cast<const char*>(page.header), page.header_len);
  out.append(reinterpret_cast<const char*>(page.body), page.body_len);
}
}  // namespace

std::string encode_vorbis(const Buffer& buffer, int sample_rate, float quality) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, buffer.channels, sample_rate, quality) != 0) {
    // The info struct needs clearing even after a failed init, and the throw skips the cleanup at
    // the end.
    vorbis_info_clear(&info);
    throw std::runtime_error("Vorbis encoder refused the settings");
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "ENCODER", "velmor sound_synth");
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 0x56454C4D);

  std::string out;
  ogg_packet header, header_comment, header_code;
  vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &header_comment);
  ogg_stream_packetin(&stream, &header_code);
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) append_page(out, page);

  // 10000 frames go in as 4096, 4096 and 1808; the next pass finds n at 0 and marks the end. An
  // empty buffer does that on its first pass.
  const int64_t frames = buffer.frames();
  const int64_t CHUNK = 4096;
  bool eos = false;
  for (int64_t at = 0; !eos;) {
    int64_t n = std::min(CHUNK, frames - at);
    if (n > 0) {
      float** in = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      for (int64_t i = 0; i < n; ++i) {
        for (int c = 0; c < buffer.channels; ++c) {
          in[c][i] = buffer.data[(at + i) * buffer.channels + c];
        }
      }
      vorbis_analysis_wrote(&dsp, static_cast<int>(n));
      at += n;
    } else {
      vorbis_analysis_wrote(&dsp, 0);  // end of stream
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        // Pages come out once enough packets have gathered; the last packet carries the end mark,
        // which forces out the final page and stops the outer loop.
        while (ogg_stream_pageout(&stream, &page) != 0) {
          append_page(out, page);
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
  }
  // The block and the analyser state refer to structs set up before them, so info goes last.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace velmor::synth
