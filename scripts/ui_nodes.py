"""The interface nodes the scene-writing scripts build screens from: rect transforms, images, texts,
objects and localized labels, and putting a node into a parent in place of one of its name."""


def rect(anchor_min, anchor_max, size=(0, 0), pos=(0, 0), pivot=None):
    r = {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
         "sizeDelta": list(size), "anchoredPosition": list(pos)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def rect_at(a_min, a_max, pos=None, size=None, pivot=None):
    """A rect transform that names its anchored position and pivot only when they are given."""
    r = {"type": "RectTransform", "anchorMin": a_min, "anchorMax": a_max, "sizeDelta": size or [0, 0]}
    if pos is not None:
        r["anchoredPosition"] = pos
    if pivot is not None:
        r["pivot"] = pivot
    return r


def fill():
    return rect((0, 0), (1, 1))


def image(color="#FFFFFF", sprite=None, sliced=False, raycast=None):
    i = {"type": "UiImage", "color": color}
    if sprite:
        i["sprite"] = sprite
    if sliced:
        i["imageType"] = "Sliced"
    if raycast is not None:
        i["raycastTarget"] = raycast
    return i


def text(value, size, color="#FFFFFF", display=False, alignment=4):
    t = {"type": "Text", "text": value, "fontSize": size, "alignment": alignment, "bold": True, "color": color}
    if display:
        t["display"] = True
    return t


def obj(name, components, children=None, active=True, scale=None):
    o = {"name": name, "components": components}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    if scale is not None:
        o["scale"] = list(scale)
    return o


def label(name, key, size, path, anchors=((0, 0), (1, 1)), color="#FFFFFF", display=True):
    return obj(name, [rect(*anchors), text("", size, color, display=display),
                      {"type": "LocalizeText", "str": key, "text": path}])


def children_of(o):
    return o.setdefault("children", [])


def put(parent, new, before=None):
    """Puts `new` among the parent's children: in the place of the child of its name when there is one
    (so that writing a screen again keeps the drawing order it has), else before the child named
    `before` (or last)."""
    kids = children_of(parent)
    at = next((i for i, k in enumerate(kids) if k.get("name") == new["name"]), None)
    if at is not None:
        kids[at] = new
        kids[at + 1:] = [k for k in kids[at + 1:] if k.get("name") != new["name"]]
        return
    index = next((i for i, k in enumerate(kids) if k.get("name") == before), len(kids)) if before else len(kids)
    kids.insert(index, new)
