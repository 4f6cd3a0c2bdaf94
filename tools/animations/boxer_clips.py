"""Writes the boxer's animation clips as JSON into assets/animations/ (or the directory given).

    python3 tools/animations/boxer_clips.py [OUTPUT_DIR]

Rotations are Euler degrees (x pitch, y yaw, z roll) on top of each bone's rest pose (limbs
hanging straight down); positions are offsets from the rest position. The output is committed,
so nothing in the build runs this.
"""
import json, os, sys
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets', 'animations')

# Guard pose shared by every clip that does not move the arms itself.
GUARD = {
    'LeftUpperArm': (-50, 15, 0), 'LeftForearm': (-100, 0, 0), 'LeftHand': (0, 0, 0),
    'RightUpperArm': (-50, -15, 0), 'RightForearm': (-100, 0, 0), 'RightHand': (0, 0, 0),
}

def const(length, pose):
    return {b: {'rot': [[0] + list(v), [length] + list(v)]} for b, v in pose.items()}

def merge(*dicts):
    out = {}
    for d in dicts:
        for bone, ch in d.items():
            out.setdefault(bone, {}).update(ch)
    return out

def rot(keys):
    return {'rot': [[t, x, y, z] for t, (x, y, z) in keys]}

def pos(keys):
    return {'pos': [[t, x, y, z] for t, (x, y, z) in keys]}

def both(rkeys, pkeys):
    d = rot(rkeys); d.update(pos(pkeys)); return d

def mirror_time(keys, length):
    return sorted([(round(length - t, 4), v) for t, v in keys])

def fmt_clip(clip):
    # One key per line: short enough to read and to diff.
    lines = ['{']
    lines.append(f'  "name": {json.dumps(clip["name"])},')
    lines.append(f'  "length": {clip["length"]},')
    lines.append(f'  "loop": {"true" if clip["loop"] else "false"},')
    ev = clip.get('events', [])
    if ev:
        lines.append('  "events": [')
        lines.append(',\n'.join('    ' + json.dumps(e) for e in ev))
        lines.append('  ],')
    lines.append('  "bones": {')
    bone_lines = []
    for bone, ch in clip['bones'].items():
        parts = []
        for name in ('rot', 'pos'):
            if name in ch:
                keys = ',\n'.join('        ' + json.dumps([round(float(x), 4) if not float(x).is_integer() else int(x) for x in k]) for k in ch[name])
                parts.append(f'      "{name}": [\n{keys}\n      ]')
        bone_lines.append(f'    "{bone}": {{\n' + ',\n'.join(parts) + '\n    }')
    lines.append(',\n'.join(bone_lines))
    lines.append('  }')
    lines.append('}')
    return '\n'.join(lines) + '\n'

def write(clip):
    with open(os.path.join(OUT, clip['name'] + '.json'), 'w') as f:
        f.write(fmt_clip(clip))

STANCE_LEGS = {'LeftThigh': (-12, 0, 0), 'LeftShin': (22, 0, 0), 'LeftFoot': (-10, 0, 0),
               'RightThigh': (-12, 0, 0), 'RightShin': (22, 0, 0), 'RightFoot': (-10, 0, 0)}
UPPER = {'Spine': (8, 0, 0), 'Chest': (5, 0, 0), 'Head': (-10, 0, 0)}

# --- Idle: guard up, a gentle bounce on bent knees.
L = 0.8
idle = merge(const(L, GUARD), const(L, UPPER), {
    'Pelvis': pos([(0, (0, 0, 0)), (0.4, (0, -0.025, 0)), (0.8, (0, 0, 0))]),
})
for side in ('Left', 'Right'):
    idle = merge(idle, {
        side + 'Thigh': rot([(0, (-12, 0, 0)), (0.4, (-17, 0, 0)), (0.8, (-12, 0, 0))]),
        side + 'Shin': rot([(0, (22, 0, 0)), (0.4, (32, 0, 0)), (0.8, (22, 0, 0))]),
        side + 'Foot': rot([(0, (-10, 0, 0)), (0.4, (-15, 0, 0)), (0.8, (-10, 0, 0))]),
    })
# The fists rise and fall a little with the bounce.
idle['LeftForearm'] = rot([(0, (-100, 0, 0)), (0.4, (-106, 0, 0)), (0.8, (-100, 0, 0))])
idle['RightForearm'] = rot([(0, (-100, 0, 0)), (0.4, (-106, 0, 0)), (0.8, (-100, 0, 0))])
write({'name': 'Idle', 'length': L, 'loop': True, 'bones': idle})

# --- Walks: 0.6 s cycles.
L = 0.6
bob = [(0, (0, -0.02, 0)), (0.15, (0, 0, 0)), (0.3, (0, -0.02, 0)), (0.45, (0, 0, 0)), (0.6, (0, -0.02, 0))]
fwd = {
    'LeftThigh': [(0, (-30, 0, 0)), (0.3, (12, 0, 0)), (0.6, (-30, 0, 0))],
    'RightThigh': [(0, (12, 0, 0)), (0.3, (-30, 0, 0)), (0.6, (12, 0, 0))],
    'LeftShin': [(0, (15, 0, 0)), (0.15, (10, 0, 0)), (0.3, (20, 0, 0)), (0.45, (55, 0, 0)), (0.6, (15, 0, 0))],
    'RightShin': [(0, (20, 0, 0)), (0.15, (55, 0, 0)), (0.3, (15, 0, 0)), (0.45, (10, 0, 0)), (0.6, (20, 0, 0))],
    'LeftFoot': [(0, (-5, 0, 0)), (0.3, (-15, 0, 0)), (0.6, (-5, 0, 0))],
    'RightFoot': [(0, (-15, 0, 0)), (0.3, (-5, 0, 0)), (0.6, (-15, 0, 0))],
}
walk_upper = const(L, {'Spine': (12, 0, 0), 'Chest': (4, 0, 0), 'Head': (-12, 0, 0)})
bones = merge(const(L, GUARD), walk_upper, {'Pelvis': both([(0, (0, 4, 0)), (0.3, (0, -4, 0)), (0.6, (0, 4, 0))], bob)},
              {b: rot(k) for b, k in fwd.items()})
write({'name': 'WalkForward', 'length': L, 'loop': True, 'bones': bones})

back_upper = const(L, {'Spine': (4, 0, 0), 'Chest': (4, 0, 0), 'Head': (-6, 0, 0)})
bones = merge(const(L, GUARD), back_upper, {'Pelvis': both([(0, (0, 4, 0)), (0.3, (0, -4, 0)), (0.6, (0, 4, 0))], bob)},
              {b: rot(mirror_time(k, L)) for b, k in fwd.items()})
write({'name': 'WalkBack', 'length': L, 'loop': True, 'bones': bones})

def side_step(lead, trail, sign):
    # The lead leg opens toward the walking side, the trailing leg closes after it.
    return {
        lead + 'Thigh': rot([(0, (-12, 0, 0)), (0.15, (-18, 0, 16 * sign)), (0.3, (-12, 0, 4 * sign)), (0.45, (-12, 0, 0)), (0.6, (-12, 0, 0))]),
        trail + 'Thigh': rot([(0, (-12, 0, 0)), (0.15, (-12, 0, -4 * sign)), (0.3, (-12, 0, 0)), (0.45, (-18, 0, 10 * sign)), (0.6, (-12, 0, 0))]),
        lead + 'Shin': rot([(0, (22, 0, 0)), (0.15, (40, 0, 0)), (0.3, (22, 0, 0)), (0.6, (22, 0, 0))]),
        trail + 'Shin': rot([(0, (22, 0, 0)), (0.3, (22, 0, 0)), (0.45, (40, 0, 0)), (0.6, (22, 0, 0))]),
        lead + 'Foot': rot([(0, (-10, 0, 0)), (0.6, (-10, 0, 0))]),
        trail + 'Foot': rot([(0, (-10, 0, 0)), (0.6, (-10, 0, 0))]),
        'Pelvis': both([(0, (0, 0, 0)), (0.15, (0, 0, -3 * sign)), (0.3, (0, 0, 0)), (0.45, (0, 0, 3 * sign)), (0.6, (0, 0, 0))], bob),
    }
# Rolling about +Z moves a hanging leg toward +X (the boxer's right).
bones = merge(const(L, GUARD), const(L, UPPER), side_step('Right', 'Left', 1))
write({'name': 'WalkRight', 'length': L, 'loop': True, 'bones': bones})
bones = merge(const(L, GUARD), const(L, UPPER), side_step('Left', 'Right', -1))
write({'name': 'WalkLeft', 'length': L, 'loop': True, 'bones': bones})

# --- Hooks: wind up, strike across the body (impact at 0.2 s), recover to the guard.
L = 0.45
def hook(side, sign, function):
    s = sign  # +1 left arm (inward is +X), -1 right arm
    return {
        'name': side + 'Hook', 'length': L, 'loop': False,
        'events': [{'time': 0.2, 'function': function}],
        'bones': {
            side + 'UpperArm': rot([(0, (-50, 15 * s, 0)), (0.1, (-50, -10 * s, -25 * s)), (0.2, (-88, 40 * s, -15 * s)),
                                    (0.3, (-82, 32 * s, -8 * s)), (0.45, (-50, 15 * s, 0))]),
            side + 'Forearm': rot([(0, (-100, 0, 0)), (0.1, (-105, 0, 0)), (0.2, (-25, 0, 0)), (0.3, (-40, 0, 0)), (0.45, (-100, 0, 0))]),
            side + 'Hand': rot([(0, (0, 0, 0)), (0.2, (0, 0, -30 * s)), (0.45, (0, 0, 0))]),
        },
    }
write(hook('Left', 1, 'OnLeftPunchAnimationEvent'))
write(hook('Right', -1, 'OnRightPunchAnimationEvent'))

# --- Hit reactions: the blow snaps the upper body away from it, then it recovers.
L = 0.5
def hit(name, spine, head, shove):
    sx, sy, sz = spine
    hx, hy, hz = head
    bones = merge(const(L, GUARD), const(L, STANCE_LEGS), {
        'Spine': rot([(0, (8, 0, 0)), (0.08, (8 + sx, sy, sz)), (0.25, (8 + sx * 0.4, sy * 0.4, sz * 0.4)), (0.5, (8, 0, 0))]),
        'Chest': rot([(0, (5, 0, 0)), (0.1, (5 + sx * 0.5, sy * 0.5, sz * 0.5)), (0.5, (5, 0, 0))]),
        'Head': rot([(0, (-10, 0, 0)), (0.06, (-10 + hx, hy, hz)), (0.3, (-10 + hx * 0.3, hy * 0.3, hz * 0.3)), (0.5, (-10, 0, 0))]),
        'Pelvis': pos([(0, (0, 0, 0)), (0.1, shove), (0.5, (0, 0, 0))]),
    })
    return {'name': name, 'length': L, 'loop': False, 'bones': bones}
# HitDirection 0: the blow comes from the boxer's left, so it bends to the right (-Z roll).
write(hit('HitFromLeft', (-6, -10, -14), (-5, -15, -22), (0.04, -0.02, -0.01)))
write(hit('HitFront', (-18, 0, 0), (-25, 0, 0), (0, -0.02, -0.05)))
write(hit('HitFromRight', (-6, 10, 14), (-5, 15, 22), (-0.04, -0.02, -0.01)))

# --- Backflip: crouch, spring up and turn over backwards, land in the stance.
L = 0.9
tuck = lambda a, b: [(0, a), (0.15, a), (0.3, b), (0.6, b), (0.75, a), (0.9, a)]
bones = merge(const(L, GUARD), {
    'Pelvis': both([(0, (0, 0, 0)), (0.15, (10, 0, 0)), (0.3, (-90, 0, 0)), (0.45, (-180, 0, 0)), (0.6, (-270, 0, 0)), (0.75, (-360, 0, 0)), (0.9, (-360, 0, 0))],
                   [(0, (0, 0, 0)), (0.15, (0, -0.18, 0)), (0.3, (0, 0.45, 0)), (0.45, (0, 0.75, 0)), (0.6, (0, 0.45, 0)), (0.75, (0, -0.1, 0)), (0.9, (0, 0, 0))]),
    'Spine': rot([(0, (8, 0, 0)), (0.15, (20, 0, 0)), (0.3, (-10, 0, 0)), (0.6, (10, 0, 0)), (0.9, (8, 0, 0))]),
    'Chest': rot([(0, (5, 0, 0)), (0.9, (5, 0, 0))]),
    'Head': rot([(0, (-10, 0, 0)), (0.3, (-30, 0, 0)), (0.75, (0, 0, 0)), (0.9, (-10, 0, 0))]),
})
for side in ('Left', 'Right'):
    bones = merge(bones, {
        side + 'Thigh': rot([(0, (-12, 0, 0)), (0.15, (-60, 0, 0)), (0.3, (-20, 0, 0)), (0.45, (-95, 0, 0)), (0.6, (-95, 0, 0)), (0.75, (-40, 0, 0)), (0.9, (-12, 0, 0))]),
        side + 'Shin': rot([(0, (22, 0, 0)), (0.15, (90, 0, 0)), (0.3, (10, 0, 0)), (0.45, (120, 0, 0)), (0.6, (120, 0, 0)), (0.75, (70, 0, 0)), (0.9, (22, 0, 0))]),
        side + 'Foot': rot([(0, (-10, 0, 0)), (0.15, (-30, 0, 0)), (0.3, (20, 0, 0)), (0.75, (-25, 0, 0)), (0.9, (-10, 0, 0))]),
    })
write({'name': 'Backflip', 'length': L, 'loop': False, 'bones': bones})

# --- Fall: off the edge, arms wheeling, legs kicking (loops until something else plays).
L = 0.8
bones = {
    'Spine': rot([(0, (-15, 0, 0)), (0.4, (-22, 0, 0)), (0.8, (-15, 0, 0))]),
    'Chest': rot([(0, (-5, 0, 0)), (0.8, (-5, 0, 0))]),
    'Head': rot([(0, (-20, 0, 0)), (0.4, (-10, 0, 0)), (0.8, (-20, 0, 0))]),
    'LeftUpperArm': rot([(0, (-20, 0, -120)), (0.4, (20, 0, -150)), (0.8, (-20, 0, -120))]),
    'RightUpperArm': rot([(0, (20, 0, 150)), (0.4, (-20, 0, 120)), (0.8, (20, 0, 150))]),
    'LeftForearm': rot([(0, (-30, 0, 0)), (0.4, (-10, 0, 0)), (0.8, (-30, 0, 0))]),
    'RightForearm': rot([(0, (-10, 0, 0)), (0.4, (-30, 0, 0)), (0.8, (-10, 0, 0))]),
    'LeftThigh': rot([(0, (-40, 0, -8)), (0.4, (5, 0, -8)), (0.8, (-40, 0, -8))]),
    'RightThigh': rot([(0, (5, 0, 8)), (0.4, (-40, 0, 8)), (0.8, (5, 0, 8))]),
    'LeftShin': rot([(0, (50, 0, 0)), (0.4, (20, 0, 0)), (0.8, (50, 0, 0))]),
    'RightShin': rot([(0, (20, 0, 0)), (0.4, (50, 0, 0)), (0.8, (20, 0, 0))]),
}
write({'name': 'Fall', 'length': L, 'loop': True, 'bones': bones})

# --- Get-ups: from lying on the back (head toward -Z, face up) or on the front (head
# toward +Z, face down) to the guard stance. The pelvis starts 0.15 above the floor.
L = 1.2
down = (0, -0.82, 0)
def get_up(name, lying, arms_push, steps, feet, kneel):
    p_rot = [(0, (lying, 0, 0))] + [(t, (x, 0, 0)) for t, x, _ in steps] + [(1.2, (0, 0, 0))]
    p_pos = [(0, down)] + [(t, (0, y, z)) for t, _, (y, z) in steps] + [(1.2, (0, 0, 0))]
    bones = {
        'Pelvis': both(p_rot, p_pos),
        'Spine': rot([(0, (0, 0, 0)), (0.4, (35, 0, 0)), (0.8, (30, 0, 0)), (1.2, (8, 0, 0))]),
        'Chest': rot([(0, (0, 0, 0)), (0.4, (15, 0, 0)), (1.2, (5, 0, 0))]),
        'Head': rot([(0, (0, 0, 0)), (0.4, (-15, 0, 0)), (1.2, (-10, 0, 0))]),
    }
    for side, s in (('Left', 1), ('Right', -1)):
        ax, ay, az = arms_push
        bones[side + 'UpperArm'] = rot([(0, (ax, 0, -az * s)), (0.4, (ax * 0.6, 0, -az * s * 0.5)), (0.8, (-20, 5 * s, 0)), (1.2, (-50, 15 * s, 0))])
        bones[side + 'Forearm'] = rot([(0, (-10, 0, 0)), (0.4, (-20, 0, 0)), (0.8, (-70, 0, 0)), (1.2, (-100, 0, 0))])
        bones[side + 'Thigh'] = rot([(0, (0, 0, 0)), (0.4, (kneel[0], 0, 0)), (0.8, (-100, 0, 0)), (1.2, (-12, 0, 0))])
        bones[side + 'Shin'] = rot([(0, (5, 0, 0)), (0.4, (kneel[1], 0, 0)), (0.8, (130, 0, 0)), (1.2, (22, 0, 0))])
        bones[side + 'Foot'] = rot([(0, (feet[0], 0, 0)), (0.4, (feet[1], 0, 0)), (0.8, (-30, 0, 0)), (1.2, (-10, 0, 0))])
    return {'name': name, 'length': L, 'loop': False, 'bones': bones}
write(get_up('GetUpFromBack', -90, (40, 0, 20), [(0.4, -45, (-0.72, -0.05)), (0.8, 10, (-0.42, 0.05))], (0, -30), (-85, 120)))
write(get_up('GetUpFromFront', 90, (-90, 0, 15), [(0.4, 55, (-0.5, 0.05)), (0.8, 25, (-0.36, 0.02))], (90, 20), (-75, 110)))
# Face down the toes point back along the floor, then tuck under for the push up.
