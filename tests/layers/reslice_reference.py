#!/usr/bin/python3
"""Section pictures of a volume by VTK's vtkImageReslice, as reference for the renderer.

Usage: reslice_reference.py VOLUME.raw PARAMETERS.json > samples (little-endian float64)
The volume holds W x H x N 16-bit samples, layer by layer, row by row. Sample (c, r, l) has its
centre at x = (W/2 - c - 0.5) vx, y = (r + 0.5 - H/2) vy, z = (N/2 - l - 0.5) vz: columns run
against x and layers against z, so the array is flipped on those axes before VTK sees it.
PARAMETERS: size [W, H, N], voxel [vx, vy, vz], picture [w, h], scale, offsets [ox, oy],
centre, u, v (unit directions), slab (mm vector), samples (slab samples, 1 = none).
Pixel (c, r) is centre + u scale (c + 0.5 - w/2 - ox) + v scale (r + 0.5 - h/2 - oy).
"""
import json
import sys

import numpy as np
import vtk
from vtk.util import numpy_support

p = json.load(open(sys.argv[2]))
W, H, N = p["size"]
vx, vy, vz = p["voxel"]
a = np.fromfile(sys.argv[1], "<u2").reshape(N, H, W)[::-1, :, ::-1]
image = vtk.vtkImageData()
image.SetDimensions(W, H, N)
image.SetSpacing(vx, vy, vz)
image.SetOrigin((0.5 - W / 2) * vx, (0.5 - H / 2) * vy, (0.5 - N / 2) * vz)
image.GetPointData().SetScalars(numpy_support.numpy_to_vtk(np.ascontiguousarray(a).ravel().astype(np.float64)))

u, v = np.array(p["u"], float), np.array(p["v"], float)
n = np.cross(u, v)
n /= np.linalg.norm(n)
w, h = p["picture"]
scale = p["scale"]
ox, oy = p["offsets"]
slab = np.array(p["slab"], float)
k = p["samples"]
def section(origin):
    reslice = vtk.vtkImageReslice()
    reslice.SetInputData(image)
    reslice.SetResliceAxesDirectionCosines(*u, *v, *n)
    reslice.SetResliceAxesOrigin(*origin)
    reslice.SetInterpolationModeToLinear()
    reslice.SetOutputDimensionality(2)
    reslice.SetOutputSpacing(scale, scale, 1.0)
    reslice.SetOutputOrigin((0.5 - w / 2 - ox) * scale, (0.5 - h / 2 - oy) * scale, 0)
    reslice.SetOutputExtent(0, w - 1, 0, h - 1, 0, 0)
    reslice.Update()
    return numpy_support.vtk_to_numpy(reslice.GetOutput().GetPointData().GetScalars()).reshape(h, w)


# The slab: the mean of k sections spread evenly over the slab vector, centred on the plane.
# (vtkImageReslice's own slab mode shifts even slab counts by half a slice, so the sections are
# taken one by one.)
centre = np.array(p["centre"], float)
step = slab / (k - 1) if k > 1 else slab * 0
out = sum(section(centre + step * (i - (k - 1) / 2)) for i in range(k)) / k
sys.stdout.buffer.write(out.astype("<f8").tobytes())
