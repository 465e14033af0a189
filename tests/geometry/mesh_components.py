#!/usr/bin/python3
"""Independent split of a mesh into parts with VTK: reads an OBJ file (faces sharing a vertex
   index belong to one part) and prints one line per face, "face part", where parts are numbered
   by VTK's point-connectivity regions."""
import sys

import vtk


def main(path):
    reader = vtk.vtkOBJReader()
    reader.SetFileName(path)
    ids = vtk.vtkIdFilter()
    ids.SetInputConnection(reader.GetOutputPort())
    ids.SetCellIdsArrayName("face")
    ids.PointIdsOff()
    ids.CellIdsOn()
    connectivity = vtk.vtkPolyDataConnectivityFilter()
    connectivity.SetInputConnection(ids.GetOutputPort())
    connectivity.SetExtractionModeToAllRegions()
    connectivity.ColorRegionsOn()
    connectivity.Update()
    out = connectivity.GetOutput()
    faces = out.GetCellData().GetArray("face")
    # The region ids are point data: a face's part is that of its first corner.
    regions = out.GetPointData().GetArray("RegionId")
    for i in range(out.GetNumberOfCells()):
        corner = out.GetCell(i).GetPointId(0)
        print(int(faces.GetValue(i)), int(regions.GetValue(corner)))


if __name__ == "__main__":
    main(sys.argv[1])
