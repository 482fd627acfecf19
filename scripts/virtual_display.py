"""An X server of its own for the scripts that open the game's window on a machine without a screen."""
import os
import subprocess
import time


def start_xvfb():
    """Starts Xvfb on a display number of this process's own, points DISPLAY at it and returns it."""
    display = f":{200 + os.getpid() % 300}"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                            stderr=subprocess.DEVNULL)
    for _ in range(100):
        if os.path.exists(f"/tmp/.X11-unix/X{display[1:]}"):
            break
        time.sleep(0.05)
    os.environ["DISPLAY"] = display
    return xvfb
