#!/usr/bin/python3
"""Sample data for a first look at Velistra 3D: a lower jaw as a scan would give it and a CT
series of the same jaw.

The jaw is a dental cast of the mandible: a gum band bent along the dental arch, with the
crowns of a lower dentition (incisors, canines, premolars and molars) standing on it; the left
first molar is missing. It is one closed surface, wound outward as mesh files hold scans (the
program mirrors x on import and so keeps it in the scene's inward winding), written as binary
STL (jaw.stl).

The CT series (ct/s000.dcm ...) is an axial head-first-supine scan of 180 x 180 x 96 voxels of
0.5 mm in Hounsfield units: soft tissue of the lower face with the mouth open around the teeth,
the mandible's alveolar bone (a cortical shell round cancellous bone) under the gum, and the
teeth with enamel over dentine, a pulp inside and roots in the bone. Each voxel takes the share
of each tissue that covers it, and the whole is softened as a scanner's blur softens it.

Both share the patient's millimetres (x to the patient's left, y to the back, z to the head):
the series is centred on the origin and the jaw surface's bounding box too, so that the jaw
imported as the mandible, centred or not, lies on the teeth and gum of the series.

Usage: sample_data.py OUTPUT_FOLDER
"""
import os
import sys

import meshio
import numpy as np
from pydicom.dataset import FileDataset, FileMetaDataset
from pydicom.uid import CTImageStorage, ExplicitVRLittleEndian, generate_uid

# ---- The dental arch ----

# The arch's centre line in the occlusal plane: y = A x^2 + B x^4 (front at y = 0, the legs
# running back), sampled finely and measured along its length s (s = 0 at the midline,
# negative on the patient's right).
ARCH_A, ARCH_B = 1.0 / 30.0, 4.0e-5
# Lower teeth from the midline back, each side: name, mesio-distal width, bucco-lingual width,
# crown height above the gum crest, root length (mm).
TEETH = [
    ("central incisor", 5.4, 6.0, 9.0, 12.5),
    ("lateral incisor", 5.9, 6.3, 9.0, 13.5),
    ("canine", 6.9, 7.6, 10.0, 15.5),
    ("first premolar", 7.0, 7.8, 8.2, 14.0),
    ("second premolar", 7.1, 8.2, 7.6, 14.0),
    ("first molar", 11.2, 10.4, 7.0, 13.0),
    ("second molar", 10.5, 10.0, 6.6, 12.5),
]
# The lower left first molar is missing, its gap healed over: a place for an implant, and a
# jaw that is not its own mirror image (s > 0 runs to the patient's left).
MISSING = (1.0, 5)
DISTAL_MARGIN = 2.5  # gum band behind the last molar
GUM_WALL, GUM_CREST = 9.0, 12.0  # height of the band's side walls and of its crest (base at 0)
BAND_FRONT, BAND_BACK = 4.6, 6.2  # half width of the band at the incisors and at the molars
ENAMEL, GUM_COVER = 1.2, 2.0  # enamel thickness; gum over the bone

HU_AIR, HU_SOFT, HU_CANCELLOUS, HU_CORTICAL, HU_DENTINE, HU_ENAMEL = -1000, 40, 350, 1500, 2000, 2800


def smoothstep(edge0, edge1, x):
    t = np.clip((x - edge0) / (edge1 - edge0), 0.0, 1.0)
    return t * t * (3.0 - 2.0 * t)


class Arch:
    """The centre line, its length and its horizontal normals (pointing to the cheeks)."""

    def __init__(self):
        half = sum(t[1] for t in TEETH) + DISTAL_MARGIN
        x = np.linspace(0.0, 40.0, 40001)
        y = ARCH_A * x**2 + ARCH_B * x**4
        length = np.concatenate([[0.0], np.cumsum(np.hypot(np.diff(x), np.diff(y)))])
        self.half_length = half
        s = np.linspace(0.0, half, 2001)
        xs = np.interp(s, length, x)
        # The whole line from the right end (s = -half) to the left end (s = +half).
        self.s = np.concatenate([-s[:0:-1], s])
        self.x = np.concatenate([-xs[:0:-1], xs])
        self.y = ARCH_A * self.x**2 + ARCH_B * self.x**4
        tx, ty = np.gradient(self.x, self.s), np.gradient(self.y, self.s)
        norm = np.hypot(tx, ty)
        # The tangent runs towards the patient's left; turned a quarter towards the front it
        # points out of the arch (to the lips and cheeks).
        self.nx, self.ny = ty / norm, -tx / norm

    def point(self, s, d):
        """Plan position (x, y) at length s and offset d along the outward normal."""
        x = np.interp(s, self.s, self.x) + d * np.interp(s, self.s, self.nx)
        y = np.interp(s, self.s, self.y) + d * np.interp(s, self.s, self.ny)
        return x, y

    def project(self, px, py):
        """Length s (within the arch), outward offset d, and how far inside the arch's ends
        (negative beyond them) plan points lie, all in mm."""
        points = np.stack([px.ravel(), py.ravel()], axis=1)
        line = np.stack([self.x, self.y], axis=1)
        nearest = np.empty(len(points), dtype=int)
        for start in range(0, len(points), 512):
            chunk = points[start:start + 512]
            distance = ((chunk[:, None, :] - line[None, :, :]) ** 2).sum(axis=2)
            nearest[start:start + 512] = distance.argmin(axis=1)
        offset = points - line[nearest]
        normal = np.stack([self.nx[nearest], self.ny[nearest]], axis=1)
        tangent = np.stack([-normal[:, 1], normal[:, 0]], axis=1)
        s = self.s[nearest] + (offset * tangent).sum(axis=1)
        d = (offset * normal).sum(axis=1)
        inside = self.half_length - np.abs(s)
        s = np.clip(s, -self.half_length, self.half_length)
        return s.reshape(px.shape), d.reshape(px.shape), inside.reshape(px.shape)


class Jaw:
    """Heights of the gum and crowns over the band's (s, d) coordinates, and the teeth."""

    def __init__(self):
        self.arch = Arch()
        self.teeth = []  # (kind index, centre s, width, depth, height, root)
        for side in (-1.0, 1.0):
            s = 0.0
            for kind, (_, width, depth, height, root) in enumerate(TEETH):
                if (side, kind) != MISSING:
                    self.teeth.append((kind, side * (s + width / 2.0), width, depth, height, root))
                s += width

    def band_half_width(self, s):
        return BAND_FRONT + (BAND_BACK - BAND_FRONT) * smoothstep(12.0, 28.0, np.abs(s))

    def gum(self, s, d):
        """Gum height: the rounded ridge of the band, the side walls' top at its edges."""
        t = np.clip(np.abs(d) / self.band_half_width(s), 0.0, 1.0)
        return GUM_WALL + (GUM_CREST - GUM_WALL) * np.sqrt(1.0 - t * t)

    @staticmethod
    def crown_shape(kind, u, v):
        """Crown height over its footprint (u, v in [-1, 1], v > 0 towards the cheek), 0 to 1."""
        r = (np.abs(u) ** 2.5 + np.abs(v) ** 2.5) ** 0.4
        body = np.where(r < 1.0, (1.0 - np.minimum(r, 1.0) ** 4) ** 0.25, 0.0)
        if kind <= 1:  # incisors: a straight incisal edge along the arch
            top = 1.0 - 0.45 * v * v
        elif kind == 2:  # canine: one pointed cusp
            top = 1.0 - 0.35 * np.minimum(np.hypot(u, v), 1.0) ** 1.2
        elif kind <= 4:  # premolars: a high cheek cusp, a low tongue cusp, a groove between
            cheek = np.exp(-((v - 0.35) ** 2 + u * u) / 0.18)
            tongue = np.exp(-((v + 0.4) ** 2 + u * u) / 0.12)
            top = 0.78 + 0.22 * cheek + 0.1 * tongue - 0.1 * np.exp(-(v * v) / 0.01)
        else:  # molars: four cusps round a central fossa
            cusps = sum(np.exp(-((u - cu) ** 2 + (v - cv) ** 2) / 0.08)
                        for cu in (-0.45, 0.45) for cv in (-0.4, 0.4))
            top = 0.8 + 0.2 * np.minimum(cusps, 1.0)
        return body * top

    def crown(self, s, d, shrink=0.0):
        """Height of the crowns above the gum (the highest tooth where footprints meet); shrink
        narrows every footprint by that many mm a side."""
        height = np.zeros(np.broadcast(s, d).shape)
        half_width = self.band_half_width(s)
        for kind, centre, width, depth, crown_height, _ in self.teeth:
            u = (s - centre) / (width / 2.0 - shrink)
            # +v is the cheek's side on both sides of the mouth.
            v = d / np.minimum(depth / 2.0 - shrink, half_width - 0.3 - shrink)
            height = np.maximum(height, crown_height * self.crown_shape(kind, u, v))
        return height

    def surface(self, s, d):
        """Height of the jaw's upper surface: the gum and the crowns on it."""
        return self.gum(s, d) + self.crown(s, d)


# ---- The jaw surface ----

def jaw_mesh(jaw, step=0.25, across=36):
    """Vertices and outward triangles of the closed jaw: the upper surface over an (s, d) grid,
    a flat base under it at z = 0, and side walls joining their borders."""
    half = jaw.arch.half_length
    s = np.linspace(-half, half, int(round(2.0 * half / step)) + 1)
    f = np.linspace(-1.0, 1.0, across + 1)
    S, F = np.meshgrid(s, f, indexing="ij")
    D = F * jaw.band_half_width(S)
    X, Y = jaw.arch.point(S, D)
    top = np.stack([X, Y, jaw.surface(S, D)], axis=-1).reshape(-1, 3)
    base = np.stack([X, Y, np.zeros_like(X)], axis=-1).reshape(-1, 3)
    rows, columns = S.shape
    per_side = rows * columns

    def index(side, i, j):
        return side * per_side + i * columns + j

    i, j = np.meshgrid(np.arange(rows - 1), np.arange(columns - 1), indexing="ij")
    i, j = i.ravel(), j.ravel()
    quads = []
    for side in (0, 1):
        corners = [index(side, i, j), index(side, i + 1, j), index(side, i + 1, j + 1), index(side, i, j + 1)]
        # The base is the top turned over.
        quads.append(np.stack(corners if side == 0 else corners[::-1], axis=1))
    # The grid's border walked round once, each step joined to the base below it.
    border = ([(k, 0) for k in range(rows - 1)] + [(rows - 1, k) for k in range(columns - 1)]
              + [(k, columns - 1) for k in range(rows - 1, 0, -1)]
              + [(0, k) for k in range(columns - 1, 0, -1)])
    walls = [[index(0, *border[k]), index(1, *border[k]), index(1, *border[(k + 1) % len(border)]),
              index(0, *border[(k + 1) % len(border)])] for k in range(len(border))]
    quads.append(np.array(walls))
    quads = np.concatenate(quads)
    triangles = np.concatenate([quads[:, [0, 1, 2]], quads[:, [0, 2, 3]]])
    points = np.concatenate([top, base])
    # Outward as a file holds a scan: positive enclosed volume.
    a, b, c = points[triangles[:, 0]], points[triangles[:, 1]], points[triangles[:, 2]]
    if np.einsum("ij,ij->i", a, np.cross(b, c)).sum() < 0.0:
        triangles = triangles[:, ::-1]
    return points, triangles


# ---- The CT series ----

VOXEL = 0.5
SIZE = (180, 180, 96)  # columns (x), rows (y), slices (z)


def blur(volume):
    """The scanner's softening: a [1 2 1] / 4 filter along each axis."""
    out = volume.astype(np.float32)
    for axis in range(3):
        padded = np.concatenate([out.take([0], axis), out, out.take([-1], axis)], axis=axis)
        n = out.shape[axis]
        out = 0.25 * padded.take(range(0, n), axis) + 0.5 * padded.take(range(1, n + 1), axis) \
            + 0.25 * padded.take(range(2, n + 2), axis)
    return out


def coverage(distance):
    """The share of a voxel inside a region, from the signed distance (mm, positive inside) of
    its centre to the region's border: the partial volume that keeps edges where they are."""
    return np.clip(0.5 + distance / VOXEL, 0.0, 1.0)


def below(height):
    """The signed distance of a height z to a height map (positive below it) along the map's
    normal, as a function of z."""
    gy, gx = np.gradient(height, VOXEL)
    slope = np.sqrt(1.0 + gx * gx + gy * gy)
    return lambda z: (height - z) / slope


def ct_volume(jaw, shift):
    """Hounsfield units on the series' grid (slice, row, column), centred on the origin of the
    patient's millimetres; the jaw's own coordinates are the patient's plus shift."""
    columns, rows, slices = SIZE
    x = (np.arange(columns) - (columns - 1) / 2.0) * VOXEL + shift[0]
    y = (np.arange(rows) - (rows - 1) / 2.0) * VOXEL + shift[1]
    z = (np.arange(slices) - (slices - 1) / 2.0) * VOXEL + shift[2]
    px, py = np.meshgrid(x, y)  # rows along y, columns along x
    s, d, along = jaw.arch.project(px, py)
    half_width = jaw.band_half_width(s)
    gum = jaw.gum(s, d)
    crown = jaw.crown(s, d)
    top = gum + crown
    dentine_top = gum + jaw.crown(s, d, shrink=ENAMEL) - ENAMEL
    crest = GUM_CREST - GUM_COVER
    lips = max(t[4] for t in jaw.teeth) + GUM_CREST - 1.5

    # The lower face: an elliptic cylinder round the arch, and cheeks beside its ends, up to the
    # lips; the mouth open between cheeks and tongue around the teeth, down to the gum.
    centre_y = 0.5 * (jaw.arch.y.min() + jaw.arch.y.max())
    ellipse = 44.0 * (1.0 - np.hypot(px / 44.0, (py - centre_y - 6.0) / 46.0))
    face = np.maximum(ellipse, np.minimum(along + 6.0, half_width + 8.0 - np.abs(d)))
    mouth = np.minimum(along + 1.0, half_width + 2.0 - np.abs(d))
    mouth_floor = np.where(np.abs(d) <= half_width, gum, GUM_WALL)
    # The alveolar bone under the gum, a little wider downwards, its cortex 1.8 mm thick.
    bone_half = half_width - 1.2
    bottom = crest - 22.0
    below_floor, below_top, below_dentine = below(mouth_floor), below(top), below(dentine_top)
    below_bone, below_cancellous = below(gum - GUM_COVER), below(gum - GUM_COVER - 1.5)
    # Per tooth: the root's footprint, narrowing towards its apex.
    centres = np.array([t[1] for t in jaw.teeth])
    nearest = np.abs(s[..., None] - centres).argmin(axis=-1)
    tooth_data = np.array([t[1:] for t in jaw.teeth])  # centre, width, depth, height, root
    root_u, root_v = 0.38 * tooth_data[nearest, 1], 0.38 * tooth_data[nearest, 2]
    root_r = np.hypot((s - tooth_data[nearest, 0]) / root_u, d / root_v)
    root_scale = np.minimum(root_u, root_v)
    root_length = tooth_data[nearest, 4]

    volume = np.empty((slices, rows, columns), dtype=np.float32)
    for k, zk in enumerate(z):
        soft = np.minimum(np.minimum(face, lips - zk), -np.minimum(mouth, -below_floor(zk)))
        widening = 0.06 * (crest - zk)
        bone = np.minimum.reduce([along, bone_half + widening - np.abs(d), below_bone(zk),
                                  np.full(s.shape, zk - bottom)])
        cancellous = np.minimum.reduce([along - 1.8, bone_half + widening - 1.8 - np.abs(d),
                                        below_cancellous(zk), np.full(s.shape, zk - bottom - 2.0)])
        depth_below = gum - zk
        taper = 1.0 - 0.7 * np.clip(depth_below / root_length, 0.0, 1.0)
        root = np.minimum.reduce([(taper - root_r) * root_scale, root_length - depth_below,
                                  depth_below + 1.0])
        enamel = np.minimum(below_top(zk), -depth_below)
        dentine = np.minimum(enamel, below_dentine(zk))
        pulp = np.minimum.reduce([(0.22 * taper - root_r) * root_scale, gum + 0.35 * crown - zk,
                                  root_length - 1.0 - depth_below])
        hu = np.full(s.shape, HU_AIR, dtype=np.float32)
        layers = ((HU_SOFT, soft), (HU_CORTICAL, bone), (HU_CANCELLOUS, cancellous), (HU_DENTINE, root),
                  (HU_ENAMEL, enamel), (HU_DENTINE, dentine), (HU_SOFT, pulp))
        for value, distance in layers:
            hu += (value - hu) * coverage(distance)
        volume[k] = hu
    return blur(volume)


def write_series(folder, volume):
    """Writes the volume as axial slices s000.dcm ... of an unsigned 12-bit CT with intercept
    -1024, slice k at z = (k - (n - 1) / 2) x 0.5 mm."""
    os.makedirs(folder, exist_ok=True)
    slices, rows, columns = volume.shape
    study = generate_uid(entropy_srcs=["velistra sample study"])
    series = generate_uid(entropy_srcs=["velistra sample ct"])
    frame = generate_uid(entropy_srcs=["velistra sample frame"])
    stored = np.clip(np.rint(volume) + 1024, 0, 4095).astype(np.uint16)
    for k in range(slices):
        meta = FileMetaDataset()
        meta.MediaStorageSOPClassUID = CTImageStorage
        meta.MediaStorageSOPInstanceUID = generate_uid(entropy_srcs=["velistra sample ct", str(k)])
        meta.TransferSyntaxUID = ExplicitVRLittleEndian
        path = os.path.join(folder, "s%03d.dcm" % k)
        ds = FileDataset(path, {}, file_meta=meta, preamble=b"\0" * 128)
        ds.SOPClassUID, ds.SOPInstanceUID = meta.MediaStorageSOPClassUID, meta.MediaStorageSOPInstanceUID
        ds.Modality, ds.ImageType = "CT", ["ORIGINAL", "PRIMARY", "AXIAL"]
        ds.PatientName, ds.PatientID, ds.PatientBirthDate = "Phantom^Jaw", "SAMPLE", "20000101"
        ds.StudyInstanceUID, ds.SeriesInstanceUID, ds.FrameOfReferenceUID = study, series, frame
        ds.StudyDescription, ds.SeriesDescription = "Sample", "Jaw phantom"
        ds.SeriesNumber, ds.InstanceNumber, ds.PatientPosition = 1, k + 1, "HFS"
        ds.ImagePositionPatient = [-(columns - 1) / 2.0 * VOXEL, -(rows - 1) / 2.0 * VOXEL,
                                   (k - (slices - 1) / 2.0) * VOXEL]
        ds.ImageOrientationPatient = [1.0, 0.0, 0.0, 0.0, 1.0, 0.0]
        ds.PixelSpacing, ds.SliceThickness = [VOXEL, VOXEL], VOXEL
        ds.SamplesPerPixel, ds.PhotometricInterpretation = 1, "MONOCHROME2"
        ds.Rows, ds.Columns = rows, columns
        ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 12, 11, 0
        ds.RescaleIntercept, ds.RescaleSlope, ds.RescaleType = -1024, 1, "HU"
        ds.WindowCenter, ds.WindowWidth = 500, 3000
        ds.PixelData = stored[k].tobytes()
        ds.is_little_endian, ds.is_implicit_VR = True, False
        ds.save_as(path, write_like_original=False)


def main(out):
    jaw = Jaw()
    points, triangles = jaw_mesh(jaw)
    # The surface's bounding box is centred on the origin: the series shares it.
    shift = 0.5 * (points.min(axis=0) + points.max(axis=0))
    os.makedirs(out, exist_ok=True)
    meshio.write_points_cells(os.path.join(out, "jaw.stl"), points - shift, [("triangle", triangles)],
                              file_format="stl", binary=True)
    write_series(os.path.join(out, "ct"), ct_volume(jaw, shift))


if __name__ == "__main__":
    main(sys.argv[1])
