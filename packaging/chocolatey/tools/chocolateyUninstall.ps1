$ErrorActionPreference = 'Stop'

# The entry setup.exe writes under ...\Uninstall names the uninstaller; run it quietly.
[array]$keys = Get-UninstallRegistryKey -SoftwareName 'Vellmar Development System*'
if ($keys.Count -eq 0) {
  Write-Warning 'Vellmar Development System is not installed; nothing to remove.'
  return
}
foreach ($key in $keys) {
  $uninstaller = ($key.UninstallString -split '"')[1]
  $packageArgs = @{
    packageName    = $env:ChocolateyPackageName
    fileType       = 'exe'
    file           = $uninstaller
    silentArgs     = '/UNINSTALL /VERYSILENT'
    validExitCodes = @(0, 3010)
  }
  Uninstall-ChocolateyPackage @packageArgs
}
