// A stand-in for the ALSA sequencer, preloaded into qtractor (LD_PRELOAD) on machines without one (containers have
// no /dev/snd/seq): qtractor starts its audio engine only when its MIDI engine opens a sequencer, and processes no
// plug-in without it. The stand-in is a sequencer with no other clients and no events: every call that would reach
// the kernel succeeds or finds nothing; the calls on its info records stay libasound's own. For the qtractor check
// only; nothing of the plug-in is involved.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

struct snd_seq_t;

namespace {

struct StandIn {
  int pipe[2] = {-1, -1};  // its read end is the descriptor qtractor polls: never readable
  int ports = 0;
};
StandIn standIn;

snd_seq_t* Handle() {
  return reinterpret_cast<snd_seq_t*>(&standIn);
}

}  // namespace

extern "C" {

#define KV_EXPORT __attribute__((visibility("default")))

KV_EXPORT int snd_seq_open(snd_seq_t** handle, const char*, int, int) {
  if (standIn.pipe[0] < 0 && pipe(standIn.pipe) != 0) return -errno;
  *handle = Handle();
  return 0;
}
KV_EXPORT int snd_seq_close(snd_seq_t*) { return 0; }
KV_EXPORT int snd_seq_set_client_name(snd_seq_t*, const char*) { return 0; }
KV_EXPORT int snd_seq_client_id(snd_seq_t*) { return 128; }
KV_EXPORT int snd_seq_alloc_queue(snd_seq_t*) { return 0; }
KV_EXPORT int snd_seq_free_queue(snd_seq_t*, int) { return 0; }
KV_EXPORT int snd_seq_create_simple_port(snd_seq_t*, const char*, unsigned int, unsigned int) {
  return standIn.ports++;
}
KV_EXPORT int snd_seq_delete_simple_port(snd_seq_t*, int) { return 0; }
KV_EXPORT int snd_seq_control_queue(snd_seq_t*, int, int, int, void*) { return 0; }
KV_EXPORT int snd_seq_drain_output(snd_seq_t*) { return 0; }
KV_EXPORT int snd_seq_drop_input(snd_seq_t*) { return 0; }
KV_EXPORT int snd_seq_drop_output(snd_seq_t*) { return 0; }
KV_EXPORT int snd_seq_event_input(snd_seq_t*, void** event) {
  *event = nullptr;
  return -EAGAIN;
}
KV_EXPORT int snd_seq_event_input_pending(snd_seq_t*, int) { return 0; }
KV_EXPORT int snd_seq_event_output(snd_seq_t*, void*) { return 0; }
KV_EXPORT int snd_seq_event_output_direct(snd_seq_t*, void*) { return 0; }
KV_EXPORT int snd_seq_get_any_client_info(snd_seq_t*, int, void*) { return -ENOENT; }
KV_EXPORT int snd_seq_get_any_port_info(snd_seq_t*, int, int, void*) { return -ENOENT; }
KV_EXPORT int snd_seq_get_port_info(snd_seq_t*, int, void*) { return 0; }
KV_EXPORT int snd_seq_get_queue_status(snd_seq_t*, int, void*) { return 0; }
KV_EXPORT int snd_seq_get_queue_tempo(snd_seq_t*, int, void*) { return 0; }
KV_EXPORT int snd_seq_poll_descriptors(snd_seq_t*, pollfd* fds, unsigned int space, short events) {
  if (space < 1) return 0;
  fds[0] = {standIn.pipe[0], events, 0};
  return 1;
}
KV_EXPORT int snd_seq_poll_descriptors_count(snd_seq_t*, short) { return 1; }
KV_EXPORT int snd_seq_query_next_client(snd_seq_t*, void*) { return -ENOENT; }
KV_EXPORT int snd_seq_query_next_port(snd_seq_t*, void*) { return -ENOENT; }
KV_EXPORT int snd_seq_query_port_subscribers(snd_seq_t*, void*) { return -ENOENT; }
KV_EXPORT int snd_seq_remove_events(snd_seq_t*, void*) { return 0; }
KV_EXPORT int snd_seq_set_port_info(snd_seq_t*, int, void*) { return 0; }
KV_EXPORT int snd_seq_set_queue_tempo(snd_seq_t*, int, void*) { return 0; }
KV_EXPORT int snd_seq_set_queue_timer(snd_seq_t*, int, void*) { return 0; }
KV_EXPORT int snd_seq_subscribe_port(snd_seq_t*, void*) { return 0; }
KV_EXPORT int snd_seq_unsubscribe_port(snd_seq_t*, void*) { return 0; }

}  // extern "C"
