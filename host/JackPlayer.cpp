// SPDX-License-Identifier: ISC
#include "host/JackPlayer.h"

#include <jack/jack.h>
#include <jack/ringbuffer.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "host/HostFailure.h"

namespace dronehost {
namespace {

constexpr size_t kFrameBytes = 2 * sizeof(float);
// The ring's least length: under a tenth of a second at 48 kHz, so an edit is heard soon; at
// least four of the server's periods, so a busy writer still keeps up.
constexpr size_t kRingFrames = 4096;
constexpr size_t kRingPeriods = 4;
constexpr size_t kChunkFrames = 1024;
constexpr long kWaitNanoseconds = 2000000;  // while the ring is full
constexpr int kDrainWaits = 500;            // at most a second to play what is queued

// libjack prints its own diagnostics on stderr; ours is the one line of HostFailure.
void quietJack(const char*) {}

// The ports a pattern names, in JACK's order; empty when none.
std::vector<std::string> portsOf(jack_client_t* client, const char* pattern, unsigned long flags) {
  std::vector<std::string> names;
  const char** found = jack_get_ports(client, pattern, nullptr, flags);
  if (!found) return names;
  for (const char** at = found; *at; ++at) names.emplace_back(*at);
  jack_free(found);
  return names;
}

}  // namespace

std::unique_ptr<JackPlayer> JackPlayer::connect(const std::string& ports) {
  jack_set_error_function(quietJack);
  jack_set_info_function(quietJack);
  jack_status_t status{};
  jack_client_t* client = jack_client_open("dronehost", JackNoStartServer, &status);
  if (!client) return nullptr;  // no server: ALSA plays instead

  std::unique_ptr<JackPlayer> player(new JackPlayer);
  player->client_ = client;
  const char* server = std::getenv("JACK_DEFAULT_SERVER");
  player->server_ = server && *server ? server : "default";
  player->sampleRate_ = static_cast<int>(jack_get_sample_rate(client));
  player->period_ = jack_get_buffer_size(client);

  const std::vector<std::string> targets =
      ports.empty() ? portsOf(client, nullptr, JackPortIsPhysical | JackPortIsInput)
                    : portsOf(client, ports.c_str(), JackPortIsInput);
  if (!ports.empty() && targets.empty()) return nullptr;  // not JACK's: an ALSA device name

  const char* names[2] = {"out_left", "out_right"};
  for (int c = 0; c < 2; ++c) {
    player->ports_[c] = jack_port_register(client, names[c], JACK_DEFAULT_AUDIO_TYPE,
                                           JackPortIsOutput, 0);
    if (!player->ports_[c]) throw HostFailure("the JACK server refused dronehost's output ports");
  }
  const size_t ringFrames = std::max(kRingFrames, kRingPeriods * player->period_);
  player->ring_ = jack_ringbuffer_create(ringFrames * kFrameBytes);
  if (!player->ring_) throw HostFailure("no memory for the JACK ring buffer");
  player->interleaved_.resize(2 * kChunkFrames);
  jack_set_process_callback(client, process, player.get());
  jack_on_info_shutdown(client, shutDown, player.get());
  if (jack_activate(client) != 0) throw HostFailure("the JACK server refused to run dronehost");

  // Left to the first target, right to the second (a single target takes both).
  for (int c = 0; c < 2 && !targets.empty(); ++c) {
    const std::string& target = targets[std::min<size_t>(static_cast<size_t>(c), targets.size() - 1)];
    if (jack_connect(client, jack_port_name(player->ports_[c]), target.c_str()) == 0 &&
        std::find(player->connected_.begin(), player->connected_.end(), target) ==
            player->connected_.end()) {
      player->connected_.push_back(target);
    }
  }
  return player;
}

JackPlayer::~JackPlayer() {
  // What is queued plays out before the client goes, unless stopped or no server plays it.
  for (int i = 0; i < kDrainWaits && ring_ && !stopped_.load(std::memory_order_relaxed) &&
                  !serverGone_.load(std::memory_order_acquire) &&
                  jack_ringbuffer_read_space(ring_) >= kFrameBytes;
       ++i) {
    const timespec wait{0, kWaitNanoseconds};
    nanosleep(&wait, nullptr);
  }
  close();
}

bool JackPlayer::write(const float* left, const float* right, size_t frames) {
  while (frames > 0) {
    const size_t n = std::min(frames, kChunkFrames);
    for (size_t i = 0; i < n; ++i) {
      interleaved_[2 * i] = left[i];
      interleaved_[2 * i + 1] = right[i];
    }
    const char* bytes = reinterpret_cast<const char*>(interleaved_.data());
    size_t remaining = n * kFrameBytes;
    while (remaining > 0) {
      const size_t room = jack_ringbuffer_write_space(ring_) / kFrameBytes * kFrameBytes;
      if (room == 0) {
        throwIfServerGone();  // its process thread no longer empties the ring
        // A signal ends the wait early: nanosleep answers EINTR, as the ALSA write does.
        const timespec wait{0, kWaitNanoseconds};
        if (nanosleep(&wait, nullptr) != 0 && errno == EINTR) return false;
        continue;
      }
      const size_t put = jack_ringbuffer_write(ring_, bytes, std::min(room, remaining));
      bytes += put;
      remaining -= put;
    }
    left += n;
    right += n;
    frames -= n;
  }
  return true;
}

// JACK's process thread: no lock, no allocation, only the ring and the two port buffers.
int JackPlayer::process(uint32_t frames, void* self) {
  auto* player = static_cast<JackPlayer*>(self);
  auto* left = static_cast<float*>(jack_port_get_buffer(player->ports_[0], frames));
  auto* right = static_cast<float*>(jack_port_get_buffer(player->ports_[1], frames));
  uint32_t done = 0;
  if (!player->stopped_.load(std::memory_order_relaxed)) {
    float frame[2];
    while (done < frames && jack_ringbuffer_read_space(player->ring_) >= kFrameBytes) {
      jack_ringbuffer_read(player->ring_, reinterpret_cast<char*>(frame), kFrameBytes);
      left[done] = frame[0];
      right[done] = frame[1];
      ++done;
    }
  }
  std::fill(left + done, left + frames, 0.0f);
  std::fill(right + done, right + frames, 0.0f);
  return 0;
}

// The server went away (shut down, killed, or dropped this client): libjack's own thread says
// so here, and the writing thread sees it as soon as it waits for room in the ring.
void JackPlayer::shutDown(jack_status_t, const char*, void* self) {
  static_cast<JackPlayer*>(self)->serverGone_.store(true, std::memory_order_release);
}

void JackPlayer::throwIfServerGone() const {
  if (serverGone_.load(std::memory_order_acquire))
    throw HostFailure("playback stopped: the JACK server '" + server_ +
                      "' shut down or dropped dronehost");
}

void JackPlayer::stop() { stopped_.store(true, std::memory_order_relaxed); }

void JackPlayer::close() {
  if (client_) {
    jack_deactivate(client_);
    jack_client_close(client_);
  }
  client_ = nullptr;
  if (ring_) jack_ringbuffer_free(ring_);
  ring_ = nullptr;
}

std::string JackPlayer::description() const {
  std::string text = "JACK server '" + server_ + "', ";
  if (connected_.empty()) return text + "its output ports unconnected";
  text += connected_.size() == 1 ? "port " : "ports ";
  for (size_t i = 0; i < connected_.size(); ++i)
    text += (i == 0 ? "" : i + 1 == connected_.size() ? " and " : ", ") + connected_[i];
  return text;
}

}  // namespace dronehost
