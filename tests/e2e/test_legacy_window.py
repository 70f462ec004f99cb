"""An old-generation device window against the simulated legacy controller, under Wine.

The window is found at 19200 baud, polls with the framed protocol, sets the
controller's ON time and runs or stops it by key presses (driven by the
request fields through the view's request message, as the panels will).
The faults, a silent controller among them, are in test_legacy_faults.py. Its data log is deciphered by tools/logdecode.py
and held against what the simulator served.
"""

import time

from test_detection import deliver, found_model_name, mdi_titles, started, wait_for  # noqa: F401
from test_data_logs import answer_file_dialog, decode, wait_for_file
from winprobe import dialog_texts, wintool

ID_YES = 6
ID_OK = 1
ID_TIMER = 10001
ID_FILE_OPEN = 57601
ID_FILE_SAVE = 57603
ID_FILE_EXPORT = 32779
FILTER_BOX = 1136
VIEW_ID = 0xE900
WM_LEGACY_REQUEST = 0x8000 + 0x2B0
REQUEST_ON_TIME, REQUEST_RUN_STOP = 1, 3


def open_legacy(env, com_sim, com, index=1, **state):
    link = com_sim(com=com, legacy_index=index, **state)
    deliver(env, "arrival", "COM%d" % com)
    name = found_model_name(env)
    assert wintool(env, "press", "Equipment found", ID_YES).returncode == 0
    titles = wait_for(lambda: mdi_titles(env), 15, "the old-generation window")
    assert titles == [name + " - 1"]
    return link, name


def request(env, kind, value=0):
    assert wintool(env, "post-id", "Lumova", VIEW_ID, WM_LEGACY_REQUEST, kind, value).returncode == 0


def queries(sim):
    return [r for r in sim.read_log("rx") if r["kind"] == "query" and "skip" not in r]


def values_pages(sim):
    """The values pages the simulator sent to the window, in order, as (PV, SV) in hundredths.

    The pages that answered the detection's query (the first one) are left out:
    the detection dialog reads them, not the window.
    """
    out = []
    seen_queries = 0
    for r in sim.read_log("rx", "tx"):
        if r["dir"] == "rx":
            seen_queries += r["kind"] == "query"
            continue
        frame = bytes.fromhex(r["hex"])
        if seen_queries >= 2 and len(frame) == 54 and frame[7] == ord("3"):
            out.append((int.from_bytes(frame[23:27], "big", signed=True),
                        int.from_bytes(frame[28:32], "big", signed=True)))
    return out


def test_legacy_window_polls_sets_its_on_time_and_runs(wine_env, com_sim, started, screenshot):
    link, name = open_legacy(wine_env, com_sim, 7)
    sim = link.sim
    wait_for(lambda: len(queries(sim)) >= 8, 30, "seven queries")
    # After the detection's query, one query a tick of the one-second poll
    # clock, each after the values page of the one before it. A tick handled
    # late (the window still being built, or a busy machine) makes one gap long
    # and the next short, so the rate is judged over the whole span.
    times = [r["t"] for r in queries(sim)][1:]
    gaps = [b - a for a, b in zip(times, times[1:])]
    assert 0.8 < (times[-1] - times[0]) / len(gaps) < 1.25, gaps
    rx = sim.read_log("rx")
    served = [r.get("page") for r in rx]
    first = served.index("1")
    assert served[first:first + 3] == ["1", "2", "3"], served
    time.sleep(1)
    screenshot("legacy-polling.png")

    # The timer panel is open (the key engine steps only then); ON time 01:30.
    assert wintool(wine_env, "command", "Lumova", ID_TIMER).returncode == 0
    assert dialog_texts(wine_env, name + " - Timer", 5000) is not None
    request(wine_env, REQUEST_ON_TIME, 5400)
    wait_for(lambda: sim.read_log("rx")[-1]["state"]["on_minutes"] == 90, 60, "the ON time stored")
    keys = [r["key"] for r in sim.read_log("rx")]
    assert 0xFE in keys and 0xEE in keys and 0xF7 in keys, keys
    # Confirmed: once the device reports it, no more key presses (judged on the queries that came after).
    confirmed = len(sim.read_log("rx"))
    wait_for(lambda: len(sim.read_log("rx")) >= confirmed + 10, 60, "ten more queries")
    tail = [r["key"] for r in sim.read_log("rx")][-8:]
    assert all(k == 0xFF for k in tail), tail

    # Run/stop: the display is stepped to the process value, then 7F.
    assert sim.read_log("rx")[-1]["state"]["running"] is True
    request(wine_env, REQUEST_RUN_STOP)
    wait_for(lambda: sim.read_log("rx")[-1]["state"]["running"] is False, 20, "the device stopped")
    presses = [r["key"] for r in sim.read_log("rx")].count(0x7F)
    assert presses == 1
    stopped = len(sim.read_log("rx"))
    wait_for(lambda: len(sim.read_log("rx")) >= stopped + 8, 60, "eight more queries")
    assert [r["key"] for r in sim.read_log("rx")].count(0x7F) == 1


def test_legacy_log_saves_reopens_and_exports(wine_env, com_sim, started, tmp_path, screenshot):
    link, name = open_legacy(wine_env, com_sim, 9)
    wait_for(lambda: len(values_pages(link.sim)) >= 4, 15, "four values pages")
    assert wintool(wine_env, "command", "Lumova", ID_FILE_SAVE).returncode == 0
    # No hint before an old-generation save: the file dialog comes at once.
    target = tmp_path / "old.lmx"
    answer_file_dialog(wine_env, "Save As", tmp_path / "old")
    wait_for_file(target)
    log = decode(target)
    assert log["header"]["device_number"] == 2001
    assert log["header"]["model"] == 1
    records = log["records"]
    served = values_pages(link.sim)
    assert len(records) == log["header"]["record_count"] >= 3  # the last page may still be on its way
    # Every record is a page the simulator served, in order.
    got = [(r["present_value"], r["set_value"]) for r in records]
    assert got == served[:len(got)], (got, served)
    assert all(r["heating"] == 60 for r in records)  # 50 % x 1.2 while heating up

    assert wintool(wine_env, "command", "Lumova", ID_FILE_OPEN).returncode == 0
    answer_file_dialog(wine_env, "Open", target)
    titles = wait_for(lambda: len(mdi_titles(wine_env)) == 2 and mdi_titles(wine_env), 15, "the loaded window")
    assert sorted(titles) == sorted([name + " - 1", name + " - 2"])
    time.sleep(1)
    screenshot("legacy-log-reopened.png")

    assert wintool(wine_env, "command", "Lumova", ID_FILE_EXPORT).returncode == 0
    assert dialog_texts(wine_env, "Save As", timeout_ms=15000) is not None
    assert wintool(wine_env, "select-combo", "Save As", FILTER_BOX, "CSV").returncode == 0
    answer_file_dialog(wine_env, "Save As", tmp_path / "old-export")
    exported = wait_for_file(tmp_path / "old-export.csv")
    lines = [line for line in exported.read_bytes().split(b"\r\n") if line]
    # The old generation's columns, the scale as a plain letter.
    assert lines[0] == b"No.,Time,PV(C),SV(C),RUN,Heating Rate,"
    assert len(lines) == len(records) + 1
    for line, record in zip(lines[1:], records):
        fields = line.split(b",")
        assert b"%.2f" % (record["present_value"] / 100.0) in fields
