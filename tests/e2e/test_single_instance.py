"""One Lumovant at a time: a second start says so, brings the first forward and ends."""

from winprobe import dialog_texts, wait_for_window, wintool

IDOK = 1


def test_second_instance_is_refused_and_first_keeps_running(wine_env, run_exe, screenshot):
    first = run_exe("Lumovant.exe", timeout=120)
    assert wait_for_window(wine_env, "Lumova"), "the main window never appeared"

    second = run_exe("Lumovant.exe", timeout=60)
    texts = dialog_texts(wine_env, "ERROR")
    assert texts is not None, "no ERROR message box from the second instance"
    assert "Program is already running." in texts
    screenshot("single-instance.png")

    assert wintool(wine_env, "press", "ERROR", IDOK).returncode == 0
    assert second.wait(30) == 0
    assert first.poll() is None, "the first instance ended too"
    assert wintool(wine_env, "count-windows", "Lumova").stdout.strip() == "1"
    assert wintool(wine_env, "foreground").stdout.strip().lower() == "lumova"

    assert wintool(wine_env, "close", "Lumova").returncode == 0
    assert first.wait(30) == 0
