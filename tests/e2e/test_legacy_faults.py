"""Faults of the legacy controller driven through Lumovant, end to end under Wine.

Each case polls a while, lets the simulated controller misbehave, and ends
with a data log saved from the window: deciphered by tools/logdecode.py, it
must hold exactly the good values pages the window was sent, in order. The
pages are read back from the simulator's byte stream by a framer written
here, so that a page cut in two, sent behind noise or with a bad checksum is
judged by its bytes alone.
"""

import time

import pytest

from test_detection import deliver, found_model_name, mdi_titles, started, wait_for  # noqa: F401
from test_data_logs import answer_file_dialog, decode, wait_for_file
from winprobe import count_while_quiet, dialog_texts, wintool

ID_YES = 6
ID_OK = 1
ID_FILE_SAVE = 57603
DEVICE_SYNC = b"\x00\xaa\x01\xaa"


def good_values_pages(sim):
    """(PV, SV) of every values page with a right checksum sent after the window's first query."""
    stream = bytearray()
    queries = 0
    for r in sim.read_log("rx", "tx"):
        if r["dir"] == "rx":
            queries += r["kind"] == "query"
        elif queries >= 2:  # the first query is the detection's
            stream += bytes.fromhex(r["hex"])
    pages = []
    at = stream.find(DEVICE_SYNC)
    while at >= 0 and at + 5 <= len(stream):
        n = stream[at + 4]
        frame = bytes(stream[at:at + n + 10])
        whole = n < 128 and len(frame) == n + 10
        if whole and sum(frame[:-2]) % 65536 == (frame[-2] << 8 | frame[-1]):
            if frame[7] == ord("3"):
                pages.append((int.from_bytes(frame[23:27], "big", signed=True),
                              int.from_bytes(frame[28:32], "big", signed=True)))
            at = stream.find(DEVICE_SYNC, at + len(frame))
        else:
            at = stream.find(DEVICE_SYNC, at + 1)
    return pages


def no_response_shown(env, timeout_ms):
    texts = dialog_texts(env, "No response", timeout_ms=timeout_ms)
    return texts is not None and "There is no response from the device." in " ".join(texts)


CASES = [
    # id, fault switches (None: the port vanishes), seconds it lasts, the window gives up
    pytest.param({"silence": True}, None, True, id="silence"),
    pytest.param({"bad_crc": True}, 5, False, id="bad-checksum"),
    pytest.param({"split_gap_ms": 150, "split_at": 20}, 5, False, id="split-frames"),
    pytest.param({"garbage": True}, 5, False, id="garbage-between-frames"),
    pytest.param({"delay_ms": 400}, 5, False, id="slow-replies"),
    pytest.param(None, None, True, id="port-vanishes"),
]


@pytest.mark.parametrize("faults, seconds, gives_up", CASES)
def test_legacy_fault_keeps_the_good_pages(wine_env, com_sim, started, tmp_path, faults, seconds, gives_up):
    link = com_sim(com=10, legacy_index=1)
    sim = link.sim
    deliver(wine_env, "arrival", "COM10")
    name = found_model_name(wine_env)
    assert wintool(wine_env, "press", "Equipment found", ID_YES).returncode == 0
    wait_for(lambda: mdi_titles(wine_env), 15, "the window")
    wait_for(lambda: len(good_values_pages(sim)) >= 3, 15, "three values pages")

    if faults is None:
        link.port.close()  # the pty pair goes: reads and writes of the port fail
    else:
        sim.set_fault(**faults)
        before = len(good_values_pages(sim))
    if gives_up:
        # Five reply time-outs of 3 s: four resends, then the message and the disconnect.
        assert no_response_shown(wine_env, 30000)
        if faults is not None:
            assert len([r for r in sim.read_log("rx") if r.get("skip") == "silence"]) >= 5
        assert wintool(wine_env, "press", "No response", ID_OK).returncode == 0
        wait_for(lambda: dialog_texts(wine_env, "No response", timeout_ms=500) is None, 15, "the message to close")
        if faults is not None:
            # Two poll ticks or more, in which no request may come.
            assert count_while_quiet(wine_env, lambda: len(sim.read_log("rx")), 2.5) == 0, "polled after the disconnect"
    else:
        time.sleep(seconds)
        if faults.get("bad_crc"):
            assert len(good_values_pages(sim)) == before  # every page was spoilt
        else:
            assert len(good_values_pages(sim)) >= before + 2, "the window stopped polling"
        sim.clear_faults()
        # Polling goes on without a message (a spoilt page is left to the resend).
        wait_for(lambda: len(good_values_pages(sim)) >= before + 3, 20, "polling after the fault")
        assert not no_response_shown(wine_env, 500)
    assert mdi_titles(wine_env) == [name + " - 1"]

    # The window's data log holds exactly the good pages it was sent, in order.
    assert wintool(wine_env, "command", "Lumova", ID_FILE_SAVE).returncode == 0
    target = tmp_path / "faults.lmx"
    answer_file_dialog(wine_env, "Save As", tmp_path / "faults")
    wait_for_file(target)
    records = decode(target)["records"]
    served = good_values_pages(sim)
    got = [(r["present_value"], r["set_value"]) for r in records]
    assert len(got) >= 3
    if gives_up:
        assert got == served
    else:
        # The save takes its copy when it starts; polling goes on meanwhile.
        assert got == served[:len(got)], (got, served)
