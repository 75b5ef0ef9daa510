#!/usr/bin/env python3
"""Writes a replay script of random play: pointer moves, clicks of both buttons, the keys the
game reads (never F10, which quits) and the window losing and regaining the foreground now
and then, for MINUTES virtual minutes. The same seed gives the same script.

Usage: random_game.py SEED MINUTES
"""
import random
import sys

# The keys of play, menu and result screen. Esc and Pause (back to the menu, where Space starts
# a fresh game) are rare, so that games run to their end and the result screen's Enter writes
# the score file now and then.
KEYS = ['1', '2', '3', 'F1', 'F2', 'SPACE', 'RETURN', 'RETURN']
RARE_KEYS = ['ESCAPE', 'PAUSE']


def script(seed, minutes):
    rnd = random.Random(seed)
    end = minutes * 60 * 1000
    events = []  # (time, order, text): a press's release may come after later presses
    t = 0
    while t < end:
        what = rnd.randrange(100)
        if what < 50:
            events.append((t, len(events), 'move %d %d' % (rnd.randrange(640), rnd.randrange(480))))
        elif what < 80:
            button = 'left' if rnd.randrange(5) else 'right'
            events.append((t, len(events), 'down ' + button))
            events.append((t + 10 + rnd.randrange(60), len(events), 'up ' + button))
        elif what < 99:
            key = rnd.choice(RARE_KEYS if rnd.randrange(50) == 0 else KEYS)
            events.append((t, len(events), 'key %s down' % key))
            events.append((t + 10 + rnd.randrange(120), len(events), 'key %s up' % key))
        else:
            events.append((t, len(events), 'focus out'))
            events.append((t + 100 + rnd.randrange(900), len(events), 'focus in'))
        t += 20 + rnd.randrange(300)
    lines = ['clock %02d:%02d:%02d.000' % (rnd.randrange(24), rnd.randrange(60), rnd.randrange(60))]
    lines += ['%d %s' % (time, text) for time, _, text in sorted(events) if time < end]
    lines.append('%d end' % end)
    return '\n'.join(lines) + '\n'


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.stdout.write(script(int(sys.argv[1]), int(sys.argv[2])))
