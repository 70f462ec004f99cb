"""A device window's link to its port, under Wine: Port > Disconnection and a
repeated arrival of the port the window already uses.

Each test opens one window on a simulated controller by a port arrival and
answers Yes, then watches the controller's log of requests: while the link
stands, a poll arrives every second.
"""


from test_detection import ID_NO, ID_YES, deliver, found_model_name, mdi_titles, started, wait_for  # noqa: F401
from winprobe import count_while_quiet, dialog_texts, wintool

ID_PORT_DISCONNECTION = 32772
QUESTION = "Was hanging up the connection to equipment?"


def polls(link):
    """How many status polls (function 4) the controller has received."""
    return sum(1 for r in link.sim.read_log("rx") if bytes.fromhex(r["hex"])[1:2] == b"\x04")


def keeps_polling(link, count=2):
    """Waits for count more polls (one a second): the link stands, however busy the machine."""
    before = polls(link)
    wait_for(lambda: polls(link) >= before + count, 15 + 3 * count, "%d more polls" % count)


def open_window(wine_env, com_sim, com):
    link = com_sim(com=com, model=0x0101, slave=com)
    deliver(wine_env, "arrival", "COM%d" % com)
    name = found_model_name(wine_env)
    assert wintool(wine_env, "press", "Equipment found", ID_YES).returncode == 0
    wait_for(lambda: mdi_titles(wine_env), 15, "the device window")
    keeps_polling(link)
    return link, name


def ask_disconnection(wine_env):
    assert wintool(wine_env, "command", "Lumova", ID_PORT_DISCONNECTION).returncode == 0
    texts = dialog_texts(wine_env, "Disconnection")
    assert texts is not None, "no Disconnection question"
    assert QUESTION in texts, texts


def test_disconnection_asks_and_no_keeps_the_link(wine_env, com_sim, started, screenshot):
    link, name = open_window(wine_env, com_sim, 9)
    panel = name + " - Controller"

    ask_disconnection(wine_env)
    screenshot("disconnection-question.png")
    assert wintool(wine_env, "press", "Disconnection", ID_NO).returncode == 0
    # No: the link and the polling go on, the panel stays.
    keeps_polling(link)
    assert dialog_texts(wine_env, panel, timeout_ms=2000) is not None

    ask_disconnection(wine_env)
    assert wintool(wine_env, "press", "Disconnection", ID_YES).returncode == 0
    # Yes: no more polls; the window stays open with its graphs, the panel goes.
    wait_for(lambda: dialog_texts(wine_env, panel, timeout_ms=500) is None, 15, "the panel to close")
    assert count_while_quiet(wine_env, lambda: polls(link), 3.5) == 0
    assert mdi_titles(wine_env) == [name + " - 1"]
    assert dialog_texts(wine_env, panel, timeout_ms=500) is None
    assert dialog_texts(wine_env, "No response", timeout_ms=500) is None
    assert started.poll() is None


def test_repeated_arrival_of_a_connected_port_keeps_the_window_polling(wine_env, com_sim, started):
    link, name = open_window(wine_env, com_sim, 10)
    deliver(wine_env, "arrival", "COM10")
    # A detection would have closed the port about 6.3 s in and ended 9 s in: the window's
    # own clock polls on past both, a dozen polls, however slowly the machine lets it run.
    keeps_polling(link, 12)
    assert dialog_texts(wine_env, "Equipment found", timeout_ms=500) is None
    assert dialog_texts(wine_env, "No response", timeout_ms=500) is None
    assert mdi_titles(wine_env) == [name + " - 1"]
    assert started.poll() is None
