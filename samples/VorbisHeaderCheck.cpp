// SPDX-License-Identifier: ISC
#include "samples/VorbisHeaderCheck.h"

#include <ogg/ogg.h>
#include <unistd.h>
#include <vorbis/codec.h>

namespace {

constexpr long kReadBytes = 8192;

// The parsing state of one check, released in every case.
class HeaderParse {
public:
  HeaderParse() {
    ogg_sync_init(&sync);
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  ~HeaderParse() {
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    if (streamStarted) ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
  }
  HeaderParse(const HeaderParse&) = delete;
  HeaderParse& operator=(const HeaderParse&) = delete;

  VorbisHeaders run(int descriptor) {
    // Only a file that starts as an Ogg stream is parsed; any other is not read through.
    char capture[4] = {};
    if (::pread(descriptor, capture, sizeof capture, 0) != 4 || capture[0] != 'O' ||
        capture[1] != 'g' || capture[2] != 'g' || capture[3] != 'S') {
      return VorbisHeaders::NotVorbis;
    }
    off_t at = 0;
    for (;;) {
      ogg_page page;
      const int found = ogg_sync_pageout(&sync, &page);
      if (found == 0) {
        char* buffer = ogg_sync_buffer(&sync, kReadBytes);
        const ssize_t got = buffer ? ::pread(descriptor, buffer, kReadBytes, at) : -1;
        if (got <= 0) break;
        at += got;
        ogg_sync_wrote(&sync, static_cast<long>(got));
        continue;
      }
      if (found < 0) {
        // Bytes skipped to find a page: damage once the stream has begun.
        if (streamStarted) return VorbisHeaders::Broken;
        continue;
      }
      if (!streamStarted) {
        ogg_stream_init(&stream, ogg_page_serialno(&page));
        streamStarted = true;
      }
      if (ogg_stream_pagein(&stream, &page) != 0) continue;  // a page of another stream
      const VorbisHeaders verdict = takePackets();
      if (verdict != VorbisHeaders::Whole || headers == 3) return verdict;
    }
    return headers == 0 ? VorbisHeaders::NotVorbis : VorbisHeaders::Broken;
  }

private:
  // Feeds the stream's complete packets to the header parser; Whole while nothing failed.
  VorbisHeaders takePackets() {
    ogg_packet packet;
    while (headers < 3) {
      const int got = ogg_stream_packetout(&stream, &packet);
      if (got == 0) break;
      if (got < 0) return VorbisHeaders::Broken;  // a packet lost between pages
      if (headers == 0 && vorbis_synthesis_idheader(&packet) == 0) return VorbisHeaders::NotVorbis;
      if (vorbis_synthesis_headerin(&info, &comment, &packet) != 0) return VorbisHeaders::Broken;
      ++headers;
    }
    return VorbisHeaders::Whole;
  }

  ogg_sync_state sync{};
  ogg_stream_state stream{};
  bool streamStarted = false;
  vorbis_info info{};
  vorbis_comment comment{};
  int headers = 0;
};

}  // namespace

VorbisHeaders checkVorbisHeaders(int descriptor) { return HeaderParse().run(descriptor); }
